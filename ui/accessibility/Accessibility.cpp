#include "accessibility/Accessibility.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <optional>

#include "widgets/ClickableLabel.h"

namespace quenbrook::ui {

namespace {

// A label this far from a field, or nearer, captions it.
constexpr int kCaptionGap = 8;
// A label above a field captions it when their left edges are this close.
constexpr int kAlignmentSlack = 4;

bool IsControlKind(const QWidget& widget) {
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QPlainTextEdit*>(&widget) != nullptr ||
           qobject_cast<const QTextEdit*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(&widget) != nullptr ||
           qobject_cast<const ClickableLabel*>(&widget) != nullptr;
}

// Widgets the layout does not name, or that Qt names qt_..., and the widgets inside another
// control or a tab bar (its scroll arrows, say) are parts that Qt itself announces.
bool IsControl(const QWidget& widget, const QWidget& window) {
    const QString name = widget.objectName();
    if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !IsControlKind(widget)) {
        return false;
    }
    for (const QWidget* outer = widget.parentWidget(); outer != nullptr && outer != &window;
         outer = outer->parentWidget()) {
        if (IsControlKind(*outer) || qobject_cast<const QTabBar*>(outer) != nullptr) {
            return false;
        }
    }
    return true;
}

// "&Save" is shown as "Save"; "&&" stands for one ampersand.
QString WithoutMnemonics(const QString& text) {
    QString plain;
    plain.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) {
            ++i;
        }
        plain.append(text[i]);
    }
    return plain;
}

// A text that names nothing, such as "?", is no name: a screen reader would read punctuation.
std::optional<QString> AsName(const QString& text) {
    QString name = WithoutMnemonics(text).trimmed();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
        name = name.trimmed();
    }
    for (const QChar character : name) {
        if (character.isLetterOrNumber()) {
            return name;
        }
    }
    return std::nullopt;
}

std::optional<QString> CaptionOf(const QWidget& control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return AsName(button->text());
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return AsName(label->text());
    }
    return std::nullopt;
}

// How far `label` sits before `field` (above and left-aligned, or left on the same row), or
// nothing when it is not placed as the field's caption.
std::optional<int> GapBefore(const QLabel& label, const QWidget& field) {
    const QRect caption = label.geometry();
    const QRect target = field.geometry();
    const int above = target.top() - (caption.bottom() + 1);
    if (above >= 0 && above <= kCaptionGap &&
        qAbs(caption.left() - target.left()) <= kAlignmentSlack) {
        return above;
    }
    const int left = target.left() - (caption.right() + 1);
    const bool sameRow = caption.top() <= target.bottom() && target.top() <= caption.bottom();
    if (left >= 0 && left <= kCaptionGap && sameRow) {
        return left;
    }
    return std::nullopt;
}

// The label that names a field: its buddy, or the nearest plain label placed before it.
QLabel* CaptionLabelOf(const QWidget& field) {
    const QWidget* parent = field.parentWidget();
    if (parent == nullptr) {
        return nullptr;
    }
    QLabel* nearest = nullptr;
    int nearestGap = kCaptionGap + 1;
    for (QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        if (!AsName(label->text())) {
            continue;
        }
        if (label->buddy() == &field) {
            return label;
        }
        if (qobject_cast<const ClickableLabel*>(label) != nullptr || label->buddy() != nullptr) {
            continue;
        }
        const std::optional<int> gap = GapBefore(*label, field);
        if (gap && *gap < nearestGap) {
            nearest = label;
            nearestGap = *gap;
        }
    }
    return nearest;
}

// Hints break their lines with carriage returns; accessibility tools expect line feeds.
QString HintOf(const QWidget& control) {
    QString hint = control.toolTip();
    hint.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    hint.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return hint.trimmed();
}

std::optional<QString> FirstLineOf(const QString& text) {
    return AsName(text.section(QLatin1Char('\n'), 0, 0));
}

QString NameOf(const QWidget& control, const QLabel* captionLabel) {
    if (std::optional<QString> caption = CaptionOf(control)) {
        return *caption;
    }
    if (captionLabel != nullptr) {
        return AsName(captionLabel->text()).value_or(QString());
    }
    return FirstLineOf(HintOf(control)).value_or(QString());
}

}  // namespace

void NameControlsForAccessibility(QWidget& window) {
    for (QWidget* control : window.findChildren<QWidget*>()) {
        if (!IsControl(*control, window)) {
            continue;
        }
        QLabel* captionLabel = CaptionOf(*control) ? nullptr : CaptionLabelOf(*control);
        // As the field's buddy the label becomes its "labelled by" relation, which is how
        // Linux screen readers name a drop-down list: its own name there is the chosen entry.
        if (captionLabel != nullptr && captionLabel->buddy() == nullptr) {
            captionLabel->setBuddy(control);
        }
        if (control->accessibleName().isEmpty()) {
            control->setAccessibleName(NameOf(*control, captionLabel));
        }
        if (control->accessibleDescription().isEmpty()) {
            const QString hint = HintOf(*control);
            control->setAccessibleDescription(hint.isEmpty() ? control->accessibleName() : hint);
        }
    }
}

}  // namespace quenbrook::ui
