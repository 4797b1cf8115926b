#pragma once

#include <QColor>
#include <QRgb>

#include <map>
#include <vector>

namespace quenbrook::test {

// The colour most of `pixels` have: in a sampled area, its background.
inline QColor CommonestColour(const std::vector<QColor>& pixels) {
    std::map<QRgb, int> counts;
    for (const QColor& pixel : pixels) {
        ++counts[pixel.rgb()];
    }
    QRgb best = 0;
    int most = -1;
    for (const auto& [rgb, count] : counts) {
        if (count > most) {
            best = rgb;
            most = count;
        }
    }
    return QColor(best);
}

}  // namespace quenbrook::test
