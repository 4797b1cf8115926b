#include <gtest/gtest.h>

#include <QImage>

#include "widgets/FlatPanel.h"

namespace quenbrook::ui {
namespace {

TEST(FlatPanelTest, DrawsAThinDarkerOutlineOnThePagesColour) {
    QWidget page;
    auto* panel = new FlatPanel(&page);
    panel->setGeometry(8, 8, 100, 50);
    page.resize(120, 70);
    const QColor pageColour = page.palette().color(QPalette::Window);
    const QImage image = page.grab().toImage();
    const QColor outline = image.pixelColor(8 + 50, 8);
    EXPECT_LT(outline.lightness(), pageColour.lightness());
    EXPECT_EQ(image.pixelColor(8 + 50, 8 + 49), outline);
    EXPECT_EQ(image.pixelColor(8, 8 + 25), outline);
    EXPECT_EQ(image.pixelColor(8 + 99, 8 + 25), outline);
    EXPECT_EQ(image.pixelColor(8 + 50, 8 + 1), pageColour);
    EXPECT_EQ(image.pixelColor(8 + 50, 8 + 25), pageColour);
    EXPECT_EQ(image.pixelColor(4, 4), pageColour);
}

}  // namespace
}  // namespace quenbrook::ui
