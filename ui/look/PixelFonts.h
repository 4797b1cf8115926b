#pragma once

#include <QFont>
#include <QList>
#include <QWidget>
#include <QtMath>

namespace quenbrook::ui {

// The windows are laid out in pixels for 96 dots per inch, while a .ui file can give a font's
// size only in points. Giving every point size on the window and below the pixel height it has
// at 96 dpi keeps the text in proportion to the layout on a screen of any dpi.
inline void PinFontsToPixels(QWidget& window) {
    constexpr double kLayoutDpi = 96.0;
    constexpr double kPointsPerInch = 72.0;
    QList<QWidget*> widgets{&window};
    // Parents come before their children, so a size a child only inherits is already in
    // pixels by the time the child is reached, and stays inherited.
    widgets += window.findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        QFont font = widget->font();
        if (font.pointSizeF() > 0) {
            font.setPixelSize(qRound(font.pointSizeF() * kLayoutDpi / kPointsPerInch));
            widget->setFont(font);
        }
    }
}

}  // namespace quenbrook::ui
