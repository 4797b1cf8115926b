// The start shared by the program, the bench and the screenshots.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QList>
#include <QSize>
#include <QTest>

#include "LoopbackWhoisServer.h"
#include "Startup.h"
#include "Version.h"
#include "WindowDriver.h"
#include "whois/WhoisSettings.h"

namespace {

TEST(StartupTest, NamesTheApplicationButLeavesEveryCaptionToItsWindow) {
    quenbrook::ui::Startup start;
    EXPECT_EQ(QApplication::applicationName(), "quenbrook");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "org.quenbrook.Quenbrook");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    // Unset, Qt's display name falls back to the plain name; set, Qt would append it to the
    // expiry dialog's caption.
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "quenbrook");
    EXPECT_EQ(start.Form1().windowTitle(), quenbrook::kApplicationTitle);
    EXPECT_FALSE(start.Form1().isVisible());
    EXPECT_FALSE(start.Form2().isVisible());
}

TEST(StartupTest, WindowIconCarriesEverySizeTheDesktopIconIsInstalledAt) {
    const quenbrook::ui::Startup start;
    const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
    for (const int side : {16, 32, 48, 64, 128, 256}) {
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    }
    // Drawn at that size, not the 16-pixel picture scaled: a large one has pixels of its own.
    const QImage large = QApplication::windowIcon().pixmap(QSize(256, 256)).toImage();
    EXPECT_EQ(large.size(), QSize(256, 256));
}

TEST(StartupTest, MainWindowLooksUpOnTheGivenPort) {
    const quenbrook::test::LoopbackWhoisServer server(
        quenbrook::test::Behaviour::Answer("Domain Name: STARTUP.TEST\r\n"));
    quenbrook::WhoisSettings settings;
    settings.port = server.Port();
    const quenbrook::test::WindowDriver windows({settings, {}, {}});
    windows.ChooseLoopbackServer();
    windows.Show();

    windows.Click("g_infoClick");
    EXPECT_TRUE(QTest::qWaitFor([&] { return !windows.MemoBytes().empty(); },
                                quenbrook::test::kWindowWaitMs));
    EXPECT_EQ(windows.MemoBytes(), "Domain Name: STARTUP.TEST\r\n");
}

}  // namespace
