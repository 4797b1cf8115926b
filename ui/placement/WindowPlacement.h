#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace quenbrook::ui {

// Where the top-left corner of a window frame of `frame` size goes for the frame to sit in the
// middle of `workArea`. A frame larger than the work area starts at its top or left edge, so
// that the title bar stays within reach.
QPoint CentredFramePosition(QSize frame, const QRect& workArea);

// Centres the frame of the top-level `window` on the work area of its screen. Before the
// window manager has framed the window its frame is the client area; call it again once the
// frame is known.
void CentreOnWorkArea(QWidget& window);

}  // namespace quenbrook::ui
