#pragma once

#include <QProxyStyle>

class QWidget;

namespace quenbrook::ui {

// The desktop's style, with the one-pixel frames of panels and text areas kept visible at
// fractional scales (125 %, 150 %, 175 %).
//
// The style strokes such a frame along the widget's outermost logical pixel. At a fractional
// device pixel ratio that line starts between two device pixels, and the raster engine puts it
// on the one below its start, while the widget is clipped from the rounded start on: whenever
// the widget's left or top edge lands in the upper half of a device pixel, the line falls just
// outside the widget and is lost, so that neighbouring frames of one window come and go with
// their positions. Half a device pixel inwards the line lands on the widget's first and last
// device pixels at every ratio; at whole ratios nothing is moved.
class DevicePixelFrameStyle : public QProxyStyle {
    Q_OBJECT

public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};

// Gives every framed panel and text area of `window` the style above, owned by the window.
void KeepFramesOnDevicePixels(QWidget& window);

}  // namespace quenbrook::ui
