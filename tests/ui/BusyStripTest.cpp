#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <cstdint>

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

}  // namespace
}  // namespace quenbrook::ui
