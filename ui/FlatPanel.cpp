#include "FlatPanel.h"

#include <QPainter>

namespace quenbrook::ui {

FlatPanel::FlatPanel(QWidget* parent) : QFrame(parent) {}

// Drawn here rather than by the style, so that the outline is one thin line in every style, and
// in a shade of the page's own colour rather than the text colour a plain frame would take.
void FlatPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Window).darker(160));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace quenbrook::ui
