/*
 * A choose-only combo box whose closed field and open list both draw entries with DrawEntry, so
 * the two look alike. ListPopupStyle asks for a scrolling list of kVisibleRows rows, and
 * EntryDelegate gives each row the height kRowHeight.
 */
#include "widgets/ServerComboBox.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QProxyStyle>
#include <QStylePainter>
#include <QStyledItemDelegate>

namespace quenbrook::ui {

namespace {

// The entry text at the top left of its area, on the list's background or, when `selected`,
// on the system's selection colour.
void DrawEntry(QPainter& painter, const QRect& area, const QPalette& palette, const QFont& font,
               const QString& text, bool selected) {
    // Saved and restored so that the caller's painter keeps its own font and pen afterwards.
    painter.save();
    painter.fillRect(area, palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    painter.setFont(font);
    painter.setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(area.adjusted(ServerComboBox::kTextIndent, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    painter.restore();
}

class EntryDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width stays the base delegate's; only the height is fixed.
        return {QStyledItemDelegate::sizeHint(option, index).width(), ServerComboBox::kRowHeight};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        DrawEntry(*painter, option.rect, option.palette, option.font,
                  index.data(Qt::DisplayRole).toString(),
                  option.state.testFlag(QStyle::State_Selected));
    }
};

// Some styles (Fusion among them) open a choose-only list as a menu over the whole screen that
// ignores the number of visible rows; this one asks for an ordinary scrolling list.
class ListPopupStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_ComboBox_Popup) {
            // Zero asks for the ordinary list popup instead of a menu.
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

ServerComboBox::ServerComboBox(QWidget* parent) : QComboBox(parent) {
    auto* style = new ListPopupStyle;
    // Parented to the combo box, so the style is deleted with it.
    style->setParent(this);
    setStyle(style);
    setEditable(false);
    setItemDelegate(new EntryDelegate(this));
    setMaxVisibleItems(kVisibleRows);
    view()->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

void ServerComboBox::SetEntries(const std::array<std::string_view, 120>& entries) {
    clear();
    for (const std::string_view entry : entries) {
        // One character per byte, so every byte becomes a character without decoding.
        addItem(QString::fromLatin1(entry.data(), static_cast<qsizetype>(entry.size())));
    }
    // Selects the first entry after the clear.
    setCurrentIndex(0);
}

void ServerComboBox::paintEvent(QPaintEvent* /*event*/) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QString text = option.currentText;
    // The text and icon are cleared so that the style draws only the frame and arrow; DrawEntry
    // then draws the text into the edit field.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // Shown as selected while the box has focus, like the chosen row in the open list.
    DrawEntry(painter, field, palette(), font(), text, hasFocus());
}

}  // namespace quenbrook::ui
