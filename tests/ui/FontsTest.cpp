#include <gtest/gtest.h>

#include <QFileInfo>
#include <QFontInfo>

#include "look/Fonts.h"

namespace quenbrook::ui {
namespace {

TEST(FontsTest, GivesTahomaAndMapsMsSansSerifToAScalableFace) {
    LoadFonts();
    const bool wineTahoma = QFileInfo::exists("/usr/share/wine/fonts/tahoma.ttf");
    const QString tahoma = wineTahoma ? "Tahoma" : kFallbackFamily;
    EXPECT_EQ(QFontInfo(QFont("Tahoma", 8)).family(), tahoma);
    EXPECT_EQ(QFontInfo(QFont("MS Sans Serif", 8)).family(), tahoma);
    QFont bold("Tahoma", 8);
    bold.setBold(true);
    EXPECT_TRUE(QFontInfo(bold).bold());
    EXPECT_EQ(QFontInfo(bold).family(), tahoma);
    LoadFonts();
    EXPECT_EQ(QFontInfo(QFont("Tahoma", 12)).family(), tahoma);
}

}  // namespace
}  // namespace quenbrook::ui
