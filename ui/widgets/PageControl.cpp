/*
 * A tab widget that ignores Ctrl with Tab, Backtab, PageUp or PageDown, so these keys go on to its
 * parent.
 */
#include "widgets/PageControl.h"

#include <QKeyEvent>

namespace quenbrook::ui {

namespace {

bool ChangesPage(const QKeyEvent& event) {
    if (!event.modifiers().testFlag(Qt::ControlModifier)) {
        return false;
    }
    switch (event.key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            return true;
        default:
            return false;
    }
}

}  // namespace

PageControl::PageControl(QWidget* parent) : QTabWidget(parent) {}

void PageControl::keyPressEvent(QKeyEvent* event) {
    if (ChangesPage(*event)) {
        // Ignored rather than consumed, so the parent may still use the key; every other key goes
        // to QTabWidget.
        event->ignore();
        return;
    }
    QTabWidget::keyPressEvent(event);
}

}  // namespace quenbrook::ui
