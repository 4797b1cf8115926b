#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "MainWindowFixture.h"
#include "catalogue/ServerCatalogue.h"
#include "widgets/BusyStrip.h"

namespace quenbrook::ui {
namespace {

TEST(BusyStripTest, SaysWhatTheExchangeIsDoing) {
    using enum LookupPhase;
    // Plain fields rather than a LookupProgress member: g++ 12 at -O3 takes the strings in an
    // array of aggregates for uninitialised on the unwinding path and warns.
    struct Case {
        LookupPhase phase;
        const char* host;
        std::uint64_t bytes;
        QString text;
    };
    const Case cases[] = {
        {Resolving, "whois.example.net", 0, "Looking up whois.example.net..."},
        {Connecting, "whois.example.net", 0, "Connecting to whois.example.net..."},
        {Asking, "rdap.example.net", 0, "Asking rdap.example.net..."},
        {Receiving, "whois.example.net", 0, "Receiving from whois.example.net: 0 B"},
        {Receiving, "h", 1023, "Receiving from h: 1023 B"},
        {Receiving, "h", 1024, "Receiving from h: 1.0 KB"},
        {Receiving, "h", 12698, "Receiving from h: 12.4 KB"},
        {Receiving, "h", 1048524, "Receiving from h: 1023.9 KB"},
        {Receiving, "h", 1048575, "Receiving from h: 1.0 MB"},
        {Receiving, "h", 3u * 1048576 / 2, "Receiving from h: 1.5 MB"},
        {Receiving, "h\xE9", 1, QString::fromUtf8("Receiving from h\u00E9: 1 B")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(BusyText({c.phase, c.host, c.bytes}), c.text);
    }
}

TEST(BusyStripTest, ShowsProgressAndAsksToStop) {
    BusyStrip strip;
    strip.resize(320, 60);
    strip.show();
    strip.ShowProgress({LookupPhase::Connecting, "whois.example.net", 0});
    EXPECT_EQ(strip.Line()->text(), "Connecting to whois.example.net...");
    auto* bar = strip.findChild<QProgressBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimum(), 0);
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_FALSE(strip.StopButton()->autoDefault());
    EXPECT_FALSE(strip.StopButton()->isDefault());
    EXPECT_LE(strip.minimumSizeHint().height(), 60);
    EXPECT_LE(strip.minimumSizeHint().width(), 320);
    QSignalSpy stop(&strip, &BusyStrip::stopRequested);
    QTest::mouseClick(strip.StopButton(), Qt::LeftButton);
    EXPECT_EQ(stop.count(), 1);
}

// A press refused while the answer goes in is told on the strip for the rest of the fill, as the
// percentage moves on, and forgotten by the next lookup's progress.
TEST(BusyStripTest, TellsOfAPressRefusedWhileTheAnswerGoesIn) {
    BusyStrip strip;
    strip.ShowFilling(42, 100);
    EXPECT_EQ(strip.Line()->text(), "Showing the answer: 42%");
    strip.ShowRefusedWhileFilling();
    EXPECT_EQ(strip.Line()->text(), "Showing the answer: 42%. Press again once it is in.");
    strip.ShowFilling(43, 100);
    EXPECT_EQ(strip.Line()->text(), "Showing the answer: 43%. Press again once it is in.");
    EXPECT_FALSE(strip.StopButton()->isEnabled());
    strip.ShowProgress({LookupPhase::Asking, "whois.example.net", 0});
    strip.ShowFilling(1, 100);
    EXPECT_EQ(strip.Line()->text(), "Showing the answer: 1%");
}

// The strip as the main window holds it, in the faces and at the scale the window is drawn
// with (the suite runs again at 150 % and 200 %): whatever the host, the line shows its phase,
// and the size with its unit, whole within the strip's width.
using BusyStripFitTest = quenbrook::test::MainWindowFixture;

TEST_F(BusyStripFitTest, HostGivesWayAndThePhaseAndTheSizeAlwaysShow) {
    Open();
    BusyStrip& strip = Strip();
    strip.show();
    QApplication::processEvents();

    std::string longestEntryHost;
    for (const std::string_view entry : quenbrook::WhoisServerEntries) {
        const std::string host = quenbrook::ServerHostOf(entry);
        if (host.size() > longestEntryHost.size()) {
            longestEntryHost = host;
        }
    }
    const std::vector<std::string> hosts = {
        "whois.verisign-grs.com",
        "whois.domain-registry.nl",
        longestEntryHost,
        // The longest registry WHOIS server IANA names, and a host as long as DNS allows.
        "whois.nic.xn--vermgensberatung-pwb",
        std::string(63, 'a') + "." + std::string(63, 'b') + "." + std::string(63, 'c') + "." +
            std::string(61, 'd'),
    };
    struct Phase {
        LookupPhase phase;
        std::uint64_t bytes;
        QString start;
        QString end;
    };
    const Phase phases[] = {
        {LookupPhase::Resolving, 0, "Looking up ", "..."},
        {LookupPhase::Connecting, 0, "Connecting to ", "..."},
        {LookupPhase::Asking, 0, "Asking ", "..."},
        {LookupPhase::Receiving, 13517, "Receiving from ", ": 13.2 KB"},
        {LookupPhase::Receiving, 1048524, "Receiving from ", ": 1023.9 KB"},
        {LookupPhase::Receiving, 1023, "Receiving from ", ": 1023 B"},
    };
    const QLabel& line = *strip.Line();
    const QFontMetrics metrics = line.fontMetrics();
    for (const std::string& host : hosts) {
        for (const Phase& phase : phases) {
            const LookupProgress progress{phase.phase, host, phase.bytes};
            SCOPED_TRACE(BusyText(progress).toStdString());
            strip.ShowProgress(progress);
            const QString shown = line.text();
            EXPECT_TRUE(shown.startsWith(phase.start)) << shown.toStdString();
            EXPECT_TRUE(shown.endsWith(phase.end)) << shown.toStdString();
            EXPECT_LE(metrics.horizontalAdvance(shown), line.contentsRect().width())
                << shown.toStdString();
            // Shortened only where it must be, and read out whole.
            const bool fits =
                metrics.horizontalAdvance(BusyText(progress)) <= line.contentsRect().width();
            EXPECT_EQ(shown == BusyText(progress), fits) << shown.toStdString();
            EXPECT_EQ(line.accessibleName(), BusyText(progress));
        }
    }
}

}  // namespace
}  // namespace quenbrook::ui
