#include "look/Contrast.h"

#include <algorithm>
#include <cmath>

namespace quenbrook::ui {

namespace {

double Linear(double channel) {
    return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

}  // namespace

double RelativeLuminance(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return 0.2126 * Linear(rgb.redF()) + 0.7152 * Linear(rgb.greenF()) +
           0.0722 * Linear(rgb.blueF());
}

double ContrastRatio(const QColor& first, const QColor& second) {
    const double a = RelativeLuminance(first);
    const double b = RelativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

QColor ReadableOn(const QColor& text, const QColor& background) {
    const bool darken = RelativeLuminance(background) >= 0.18;
    QColor shade = text.toHsl();
    // Ten percent of lightness a step: at most ten steps reach black or white, which read on
    // any background lighter or darker than the middle grey.
    for (int step = 0; step < 10 && ContrastRatio(shade, background) < kReadableContrast; ++step) {
        const double lightness = darken ? std::max(0.0, shade.lightnessF() - 0.1)
                                        : std::min(1.0, shade.lightnessF() + 0.1);
        shade.setHslF(shade.hslHueF(), shade.hslSaturationF(), lightness);
    }
    return shade.toRgb();
}

}  // namespace quenbrook::ui
