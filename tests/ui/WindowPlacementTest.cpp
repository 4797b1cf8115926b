// Where the windows open: their frames in the middle of the screen's work area.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScreen>
#include <QTest>

#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "look/Fonts.h"
#include "placement/WindowPlacement.h"
#include "route/LookupSettings.h"

namespace quenbrook::ui {
namespace {

TEST(WindowPlacementTest, PutsTheFrameInTheMiddleOfTheWorkArea) {
    struct Case {
        const char* name;
        QSize frame;
        QRect workArea;
        QPoint topLeft;
    };
    const Case cases[] = {
        {"whole screen", {685, 414}, {0, 0, 1280, 1024}, {297, 305}},
        {"below a top panel", {685, 414}, {0, 28, 1280, 996}, {297, 319}},
        {"beside a left dock, odd room", {685, 414}, {64, 0, 1216, 1024}, {329, 305}},
        {"second screen", {736, 530}, {1280, 0, 1024, 768}, {1424, 119}},
        {"frame larger than the work area", {1000, 700}, {10, 20, 800, 600}, {10, 20}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CentredFramePosition(c.frame, c.workArea), c.topLeft) << c.name;
    }
}

// The offscreen platform frames its windows with a thin border, which is enough to tell a
// centred frame from a centred client area.
void ExpectFrameCentred(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    ASSERT_NE(frame, window.geometry()) << "the platform gave the window no frame";
    const QRect workArea = window.screen()->availableGeometry();
    const QPoint expected = CentredFramePosition(frame.size(), workArea);
    EXPECT_EQ(frame.topLeft(), expected)
        << window.objectName().toStdString() << ": frame at " << frame.x() << ", " << frame.y()
        << " instead of " << expected.x() << ", " << expected.y();
}

TEST(WindowPlacementTest, BothWindowsOpenWithTheirFramesCentred) {
    LoadFonts();
    TForm2 form2;
    TForm1 form1(form2, {test::SettingsForPort(test::RefusedPort()), {}, {}});
    form1.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form1));
    ExpectFrameCentred(form1);

    form2.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form2));
    ExpectFrameCentred(form2);
    form2.hide();
}

}  // namespace
}  // namespace quenbrook::ui
