#include "look/DevicePixelFrameStyle.h"

#include <QFrame>
#include <QPainter>
#include <QWidget>
#include <QtMath>

#include <cmath>

namespace quenbrook::ui {

namespace {

// Half a device pixel in logical units, or nothing at a whole ratio. Taken from the painter's
// scale rather than its device, which a widget rendered into an image does not tell.
qreal HalfDevicePixel(const QPainter& painter) {
    const qreal ratio = painter.deviceTransform().m11();
    return ratio <= 0.0 || qFuzzyCompare(ratio, std::round(ratio)) ? 0.0 : 0.5 / ratio;
}

// Runs `draw` with the painter moved half a device pixel towards the bottom right.
template <typename Draw>
void DrawInward(QPainter& painter, Draw draw) {
    const qreal shift = HalfDevicePixel(painter);
    if (shift == 0.0) {
        draw();
        return;
    }
    painter.save();
    painter.translate(shift, shift);
    draw();
    painter.restore();
}

}  // namespace

void DevicePixelFrameStyle::drawControl(ControlElement element, const QStyleOption* option,
                                        QPainter* painter, const QWidget* widget) const {
    if (element != CE_ShapedFrame) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    DrawInward(*painter, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
}

void KeepFramesOnDevicePixels(QWidget& window) {
    auto* style = new DevicePixelFrameStyle;
    style->setParent(&window);
    for (QFrame* frame : window.findChildren<QFrame*>()) {
        if (frame->frameShape() != QFrame::NoFrame) {
            frame->setStyle(style);
        }
    }
}

}  // namespace quenbrook::ui
