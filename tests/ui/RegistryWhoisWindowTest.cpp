// The registry button where RDAP has no service: the window shows the registry WHOIS answer
// with its first lines, the busy strip names each hop, and Stop ends whichever hop waits.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <optional>
#include <string>

#include "FailureLines.h"
#include "LoopbackHosts.h"
#include "LoopbackRdapRegistry.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "MainWindowFixture.h"
#include "ReferralWorld.h"
#include "lookup/FailureLines.h"
#include "route/LookupSettings.h"
#include "widgets/BusyStrip.h"

namespace {

using namespace std::chrono_literals;
using quenbrook::test::Behaviour;
using quenbrook::test::kFailureLines;

constexpr int kWaitMs = quenbrook::test::kWindowWaitMs;

const std::string kIanaRecord = quenbrook::test::IanaRecordFor("io", "whois.nic.io");

const std::string kFirstLines =
    "WHOIS server: whois.nic.io (named by whois.iana.org)\r\n"
    "RDAP: no RDAP service is published for .io; the registry's WHOIS server was asked "
    "instead.\r\n";

class RegistryWhoisWindowTest : public quenbrook::test::MainWindowFixture {
protected:
    RegistryWhoisWindowTest() { iana_.SetBehaviour(Behaviour::Answer(kIanaRecord)); }

    // RDAP's bootstrap knows .test only and the extra table nothing, so .io goes to WHOIS.
    void Open() {
        quenbrook::LookupSettings settings{
            quenbrook::test::SettingsForPort(quenbrook::test::RefusedPort()), rdap_.Settings(), {}};
        settings.registry.extraServers = "{}";
        // Long enough for a fake to be heard on a loaded machine.
        settings.registryWhois = referral_.Settings(std::nullopt, 10s);
        ASSERT_NO_FATAL_FAILURE(OpenActive(std::move(settings)));
        Driver().TypeDomain(QStringLiteral("example.io"));
    }

    bool StripSays(const QString& text) const {
        return QTest::qWaitFor([&] { return Strip().Line()->text() == text; }, kWaitMs);
    }

    // Presses Stop and waits until the lookup has ended; how long that took.
    qint64 Stop() const {
        QElapsedTimer stopped;
        stopped.start();
        QTest::mouseClick(Strip().StopButton(), Qt::LeftButton);
        EXPECT_TRUE(WaitUntilIdle());
        return stopped.elapsed();
    }

    quenbrook::test::LoopbackRdapRegistry rdap_{"test"};
    quenbrook::test::ReferralWorld referral_;
    quenbrook::test::LoopbackWhoisServer& iana_ = referral_.iana;
    quenbrook::test::LoopbackWhoisServer& registry_ = referral_.registry;
};

// Each hop shows in the strip while it lasts; the answer follows its two first lines. Each
// server holds its connection open once its answer is out, until the strip has named its hop,
// so that the window is seen at each hop however slowly a loaded machine runs it.
TEST_F(RegistryWhoisWindowTest, TheAnswerComesWithItsFirstLinesAndTheStripNamesEachHop) {
    rdap_.Server().Start();
    iana_.SetBehaviour(Behaviour::HoldOpen(kIanaRecord));
    registry_.SetBehaviour(Behaviour::HoldOpen("Domain Name: example.io\nStatus: active\n"));
    ASSERT_NO_FATAL_FAILURE(Open());
    const auto stripBegins = [this](const QString& prefix) {
        return QTest::qWaitFor([&] { return Strip().Line()->text().startsWith(prefix); }, kWaitMs);
    };

    Click("RdapBtn");
    EXPECT_TRUE(stripBegins(QStringLiteral("Receiving from whois.iana.org: ")))
        << Strip().Line()->text().toStdString();
    iana_.Release();
    EXPECT_TRUE(stripBegins(QStringLiteral("Receiving from whois.nic.io: ")))
        << Strip().Line()->text().toStdString();
    registry_.Release();
    ASSERT_TRUE(WaitUntilIdle());

    EXPECT_EQ(MemoBytes(), kFirstLines + "Domain Name: example.io\r\nStatus: active\r\n");
    EXPECT_EQ(registry_.ReceivedQueries(), std::vector<std::string>{"example.io\r\n"});
}

// Stop ends the hop that waits, IANA's or the registry's, before any answer came; a press
// meanwhile fails at once with the two lines and asks nobody.
class StopAtHopTest : public RegistryWhoisWindowTest,
                      public ::testing::WithParamInterface<const char*> {};

TEST_P(StopAtHopTest, StopEndsTheHopThatWaitsAndASecondPressFailsAtOnce) {
    const bool ianaHolds = std::string(GetParam()) == "whois.iana.org";
    rdap_.Server().Start();
    iana_.SetBehaviour(ianaHolds ? Behaviour::HoldOpen() : Behaviour::Answer(kIanaRecord));
    registry_.SetBehaviour(Behaviour::HoldOpen());
    ASSERT_NO_FATAL_FAILURE(Open());

    Click("RdapBtn");
    ASSERT_TRUE(StripSays(QStringLiteral("Asking %1...").arg(QLatin1String(GetParam()))))
        << Strip().Line()->text().toStdString();
    // A second click sooner would be a double click, which the button does not take.
    QTest::qWait(QApplication::doubleClickInterval());
    Click("RdapBtn");
    EXPECT_EQ(MemoBytes(), kFailureLines);
    EXPECT_EQ(iana_.Accepted() + registry_.Accepted(), ianaHolds ? 1U : 2U);

    // Every build: Stop wakes the exchange's wait, which then ends in milliseconds.
    EXPECT_LT(Stop(), 1000);
    const std::string host = GetParam();
    const std::string step =
        ianaHolds ? "IANA's WHOIS server " + host : "the registry's WHOIS server " + host;
    EXPECT_EQ(MemoBytes(), kFailureLines + "Stopped: the lookup was stopped while " + step +
                               " was asked; press the button again to ask anew.\r\n"
                               "    RDAP: IANA lists no RDAP service for .io; the WHOIS server "
                               "list may still serve it.\r\n");
}

INSTANTIATE_TEST_SUITE_P(Hops, StopAtHopTest, ::testing::Values("whois.iana.org", "whois.nic.io"),
                         [](const auto& hop) {
                             return std::string(hop.param) == "whois.iana.org" ? "iana"
                                                                               : "registry";
                         });

// A stop while the registry's answer arrives keeps what came, and says so before it.
TEST_F(RegistryWhoisWindowTest, AStopWhileTheAnswerArrivesKeepsWhatCameAndSaysSo) {
    rdap_.Server().Start();
    registry_.SetBehaviour(Behaviour::HoldOpen("Domain Name: example.io\n"));
    ASSERT_NO_FATAL_FAILURE(Open());
    Click("RdapBtn");
    ASSERT_TRUE(StripSays(QStringLiteral("Receiving from whois.nic.io: 24 B")))
        << Strip().Line()->text().toStdString();
    EXPECT_LT(Stop(), 1000);
    EXPECT_EQ(MemoBytes(), kFirstLines +
                               "The lookup was stopped while this answer arrived: it ends where "
                               "the stop came.\r\nDomain Name: example.io\r\n");
    registry_.Release();
}

}  // namespace
