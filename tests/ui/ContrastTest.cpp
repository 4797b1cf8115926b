// The luminance contrast the windows' colours are chosen and checked by.
#include <gtest/gtest.h>

#include <QColor>

#include "look/Contrast.h"

namespace {

using quenbrook::ui::ContrastRatio;
using quenbrook::ui::kReadableContrast;
using quenbrook::ui::ReadableOn;

TEST(ContrastTest, RatioRunsFromOneForEqualLuminanceToTwentyOneForBlackOnWhite) {
    struct Case {
        QColor first;
        QColor second;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::black, 21.0},
        {QColor(53, 53, 53), QColor(53, 53, 53), 1.0},
        {Qt::blue, Qt::white, 8.59},
        {QColor(128, 0, 0), Qt::white, 10.95},
        {QColor(255, 251, 240), QColor(240, 240, 240), 1.10},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.first, c.second), c.ratio, 0.01)
            << c.first.name().toStdString() << " on " << c.second.name().toStdString();
    }
}

TEST(ContrastTest, ReadableShadeKeepsAColourThatReadsAndShadesOneThatDoesNot) {
    const QColor face(239, 239, 239);
    EXPECT_EQ(ReadableOn(Qt::blue, face), QColor(Qt::blue));

    // A light accent on a light face is darkened, a dark one on a dark face lightened, each
    // only as far as it takes and with its hue.
    const QColor accent(48, 140, 198);
    for (const QColor background : {face, QColor(53, 53, 53)}) {
        const QColor shade = ReadableOn(accent, background);
        EXPECT_GE(ContrastRatio(shade, background), kReadableContrast);
        EXPECT_LT(ContrastRatio(shade, background), kReadableContrast + 3.0);
        EXPECT_NEAR(shade.hslHueF(), accent.hslHueF(), 0.02);
    }
    EXPECT_GE(ContrastRatio(ReadableOn(QColor(60, 60, 60), QColor(40, 40, 40)), QColor(40, 40, 40)),
              kReadableContrast);
}

}  // namespace
