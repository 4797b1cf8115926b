#include "widgets/FlatPanel.h"

#include <QPainter>

namespace quenbrook::ui {

FlatPanel::FlatPanel(QWidget* parent) : QFrame(parent) {}

// Drawn here rather than by the style, so that the outline is one thin line in every style, and
// in a shade of the page's own colour rather than the text colour a plain frame would take.
// Filled rather than stroked: a stroke along the edge straddles it, and at a fractional scale
// its device pixel can fall outside the panel and be clipped away; a fill one logical pixel
// wide always covers the panel's outermost device pixels.
void FlatPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QColor outline = palette().color(QPalette::Window).darker(160);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, 1, outline);
    painter.fillRect(0, h - 1, w, 1, outline);
    painter.fillRect(0, 0, 1, h, outline);
    painter.fillRect(w - 1, 0, 1, h, outline);
}

}  // namespace quenbrook::ui
