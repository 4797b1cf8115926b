// The registry button's lookup while the name server never answers (the binary runs under
// support/with-silent-resolver): Stop and closing the window do not wait for the resolver.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <string>

#include "MainWindowFixture.h"
#include "SilentNameServer.h"
#include "rdap/RdapSettings.h"

namespace {

using namespace std::chrono_literals;

class SilentResolverWindowTest : public quenbrook::test::MainWindowFixture {
protected:
    // Waiting on the resolver for IANA's file, which it holds 30 s.
    void StartLookup() {
        quenbrook::RdapSettings settings;
        settings.bootstrapUrl = "https://iana.silent.test/rdap/dns.json";
        settings.bootstrapTimeout = 20s;
        ASSERT_NO_FATAL_FAILURE(OpenActive(quenbrook::test::RefusedPort(), settings));
        Driver().TypeDomain(QStringLiteral("example.com"));
        Click("RdapBtn");
        ASSERT_TRUE(server_.WaitForQuery());
        ASSERT_TRUE(Strip().isVisible());
    }

    const quenbrook::test::SilentNameServer server_;
};

// In every build: the stop ends the lookup at once, as for a silent server.
TEST_F(SilentResolverWindowTest, StopEndsTheLookupWithin100Ms) {
    ASSERT_NO_FATAL_FAILURE(StartLookup());
    QElapsedTimer stopped;
    stopped.start();
    QTest::mouseClick(Strip().StopButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());
    const qint64 took = stopped.elapsed();
    EXPECT_LT(took, 100);
    RecordProperty("stop_ms", std::to_string(took));
    EXPECT_FALSE(Strip().isVisible());
    EXPECT_EQ(MemoBytes(),
              "Stopped: the lookup was stopped while IANA's list of RDAP servers at "
              "iana.silent.test was asked; press the button again to ask anew.\r\n");
}

TEST_F(SilentResolverWindowTest, ClosingTheWindowTakesLessThan100Ms) {
    ASSERT_NO_FATAL_FAILURE(StartLookup());
    QElapsedTimer closing;
    closing.start();
    Form1().close();
    Close();
    const qint64 took = closing.elapsed();
    EXPECT_LT(took, 100);
    RecordProperty("close_ms", std::to_string(took));
}

}  // namespace
