#pragma once

#include <QColor>

namespace quenbrook::ui {

// Text smaller than 18 points needs this much contrast with its background to be read easily.
inline constexpr double kReadableContrast = 4.5;

// The share of white light a colour gives on screen, 0 for black to 1 for white.
double RelativeLuminance(const QColor& colour);

// From 1 (the same luminance) to 21 (black on white), whichever of the two is lighter.
double ContrastRatio(const QColor& first, const QColor& second);

// `text` itself when it reads on `background`, otherwise the same hue darkened (or, on a dark
// background, lightened) just far enough to read.
QColor ReadableOn(const QColor& text, const QColor& background);

}  // namespace quenbrook::ui
