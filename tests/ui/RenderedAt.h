#pragma once

#include <QImage>
#include <QWidget>

#include <cmath>

namespace quenbrook::test {

// The widget as a desktop at `factor` shows it: every part painted at that device pixel ratio,
// on magenta where nothing is painted.
inline QImage RenderedAt(QWidget& widget, double factor) {
    QImage image(QSize(static_cast<int>(std::ceil(widget.width() * factor)),
                       static_cast<int>(std::ceil(widget.height() * factor))),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(factor);
    image.fill(Qt::magenta);
    widget.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

}  // namespace quenbrook::test
