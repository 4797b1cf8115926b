#include "widgets/ClickableLabel.h"

#include <QAccessibleWidget>
#include <QMouseEvent>

namespace quenbrook::ui {

namespace {

// What a screen reader or another assistive tool sees of the label: a link it can press, so
// that the links and the status guide's "?" are reached without the mouse and without a stop
// of their own in the Tab order.
class AccessibleClickableLabel : public QAccessibleWidget {
public:
    explicit AccessibleClickableLabel(ClickableLabel* label)
        : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override {
        QString own = QAccessibleWidget::text(kind);
        if (own.isEmpty() && kind == QAccessible::Name) {
            own = static_cast<const QLabel*>(widget())->text();
        }
        return own;
    }

    QStringList actionNames() const override {
        return QAccessibleWidget::actionNames() << pressAction();
    }

    void doAction(const QString& action) override {
        if (action == pressAction()) {
            emit static_cast<ClickableLabel*>(widget())->clicked();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("quenbrook::ui::ClickableLabel") && object->isWidgetType()) {
        return new AccessibleClickableLabel(static_cast<ClickableLabel*>(object));
    }
    return nullptr;
}

}  // namespace

ClickableLabel::ClickableLabel(QWidget* parent) : QLabel(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(&MakeAccessible);
        return true;
    }();
    static_cast<void>(factoryInstalled);
}

void ClickableLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    QLabel::mousePressEvent(event);
}

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    if (click) {
        emit clicked();
    }
}

}  // namespace quenbrook::ui
