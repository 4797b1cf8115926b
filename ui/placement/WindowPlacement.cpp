/*
 * Works out where a frame goes to sit in the middle of a work area, and moves a window there on
 * its own screen's work area, or the primary screen's if it has none.
 */
#include "placement/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace quenbrook::ui {

QPoint CentredFramePosition(QSize frame, const QRect& workArea) {
    const int x = workArea.left() + (workArea.width() - frame.width()) / 2;
    const int y = workArea.top() + (workArea.height() - frame.height()) / 2;
    // Example: a frame 800 wide in a work area from x 0 and 600 wide gives x -100, which becomes
    // 0.
    return {std::max(x, workArea.left()), std::max(y, workArea.top())};
}

void CentreOnWorkArea(QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    // For a window, move() places the frame, which frameGeometry() measures.
    window.move(CentredFramePosition(window.frameGeometry().size(), screen->availableGeometry()));
}

}  // namespace quenbrook::ui
