/*
 * Centres the window each time the program shows it, then watches its platform window for the
 * first expose after that show and centres it again once the frame is known. awaitingFrame_ links
 * the two steps.
 */
#include "placement/CentredWindow.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

#include "placement/WindowPlacement.h"

namespace quenbrook::ui {

CentredWindow::CentredWindow(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
}

bool CentredWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_ && event->type() == QEvent::Show && !event->spontaneous()) {
        CentreOnWorkArea(window_);
        awaitingFrame_ = true;
        // The platform window exists from the moment the widget is shown.
        if (QWindow* handle = window_.windowHandle()) {
            handle->removeEventFilter(this);
            handle->installEventFilter(this);
        }
    } else if (watched != &window_ && event->type() == QEvent::Expose && awaitingFrame_ &&
               window_.isVisible()) {
        awaitingFrame_ = false;
        CentreOnWorkArea(window_);
    }
    // Returning false lets the widget and its platform window still handle every event.
    return false;
}

}  // namespace quenbrook::ui
