#pragma once

#include <QColor>
#include <QPalette>

namespace quenbrook::test {

// A dark desktop as Qt's platform themes hand it over: light text on a dark face and fields,
// a saturated accent. Header only, for the Qt-free support library's Qt users.
inline QPalette DarkDesktopPalette() {
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::Base, QColor(42, 42, 42));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

}  // namespace quenbrook::test
