// Addresses and AS numbers typed in the window: the registry button asks the registry that
// IANA's number files name, shows its answer, refuses special space without asking anyone, and
// Stop ends a wait on the registry.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "LoopbackNumberWorld.h"
#include "MainWindowFixture.h"
#include "route/LookupSettings.h"
#include "widgets/BusyStrip.h"

namespace {

using namespace std::chrono_literals;

constexpr int kWaitMs = quenbrook::test::kWindowWaitMs;
constexpr const char* kHeldPath = "/arin/ip/23.9.9.9";

// A network, an IPv6 network and an AS number, each at the registry IANA's files name for it,
// and an address whose registry never answers.
class NumberWindowTest : public quenbrook::test::MainWindowFixture {
protected:
    NumberWindowTest() {
        world_.Answer("/arin/ip/23.1.2.3", R"({"objectClassName":"ip network",)"
                                           R"("handle":"NET-23-1","startAddress":"23.1.0.0",)"
                                           R"("endAddress":"23.1.255.255","name":"WIN-NET"})");
        world_.Answer("/apnic/ip/2400:cb00::1",
                      R"({"objectClassName":"ip network","handle":"NET6-2400-CB00",)"
                      R"("startAddress":"2400:cb00::",)"
                      R"("endAddress":"2400:cb00:ffff:ffff:ffff:ffff:ffff:ffff",)"
                      R"("name":"WIN-NET6"})");
        world_.Answer("/lacnic/autnum/28000",
                      R"({"objectClassName":"autnum","handle":"AS28000",)"
                      R"("startAutnum":28000,"endAutnum":28000,"name":"WIN-AS"})");
        world_.HoldOn(kHeldPath);
        world_.Start();
    }

    void OpenAndAsk(const char* typed) {
        quenbrook::LookupSettings settings = world_.Lookup();
        settings.registry.bootstrapTimeout = 2s;
        settings.registry.connectTimeout = 5s;
        settings.registry.requestTimeout = 20s;
        ASSERT_NO_FATAL_FAILURE(OpenActive(settings));
        Driver().TypeDomain(QString::fromLatin1(typed));
        Click("RdapBtn");
    }

    quenbrook::test::LoopbackNumberWorld world_;
};

// The answer opens with the URL asked, then the object's own lines; the registry was asked
// that one path after the one IANA file the number needs.
TEST_F(NumberWindowTest, AnAddressOrAnAsNumberShowsTheRegistrysAnswer) {
    struct Case {
        const char* typed;
        const char* file;
        const char* path;
        const char* line;
    };
    for (const Case& c : {
             Case{"23.1.2.3", "/ipv4.json", "/arin/ip/23.1.2.3",
                  "NetRange: 23.1.0.0 - 23.1.255.255"},
             Case{" 2400:CB00:0::1 ", "/ipv6.json", "/apnic/ip/2400:cb00::1",
                  "CIDR: 2400:cb00::/32"},
             Case{"AS28000", "/asn.json", "/lacnic/autnum/28000", "ASName: WIN-AS"},
         }) {
        SCOPED_TRACE(c.typed);
        const std::size_t before = world_.Asked().size();
        ASSERT_NO_FATAL_FAILURE(OpenAndAsk(c.typed));
        ASSERT_TRUE(WaitUntilIdle());
        const std::string shown = MemoBytes();
        EXPECT_EQ(shown.rfind("RDAP URL: " + world_.Origin() + c.path + "\r\n", 0), 0u) << shown;
        EXPECT_NE(shown.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << shown;
        std::vector<std::string> asked = world_.Asked();
        asked.erase(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(asked, (std::vector<std::string>{c.file, c.path}));
    }
    EXPECT_EQ(world_.Whois().Accepted(), 0u);
}

// Space no registry holds gets its own line in place of an answer, and nobody is asked.
TEST_F(NumberWindowTest, SpecialSpaceGetsItsLineAndAsksNobody) {
    struct Case {
        const char* typed;
        const char* line;
    };
    for (const Case& c : {
             Case{"10.1.2.3",
                  "10.1.2.3 lies in 10.0.0.0/8, private-use space (RFC 1918), which "
                  "no registry holds: nothing was asked.\r\n"},
             Case{"192.168.0.1",
                  "192.168.0.1 lies in 192.168.0.0/16, private-use space "
                  "(RFC 1918), which no registry holds: nothing was asked.\r\n"},
             Case{"AS64512",
                  "AS64512 lies in AS64512-AS65534, private-use numbers (RFC 6996), "
                  "which no registry holds: nothing was asked.\r\n"},
         }) {
        SCOPED_TRACE(c.typed);
        ASSERT_NO_FATAL_FAILURE(OpenAndAsk(c.typed));
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(MemoBytes(), c.line);
    }
    EXPECT_EQ(world_.Asked(), std::vector<std::string>{});
    EXPECT_EQ(world_.Whois().Accepted(), 0u);
}

// Every build: Stop wakes the transfer's wait on the registry, which then ends in milliseconds.
TEST_F(NumberWindowTest, StopEndsAWaitOnTheRegistry) {
    ASSERT_NO_FATAL_FAILURE(OpenAndAsk("23.9.9.9"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return world_.Server().Held() == 1; }, kWaitMs));

    QElapsedTimer stopped;
    stopped.start();
    QTest::mouseClick(Strip().StopButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_LT(stopped.elapsed(), 1000);
    EXPECT_EQ(MemoBytes(),
              "Stopped: the lookup was stopped while the registry's RDAP server 127.0.0.1 was "
              "asked; press the button again to ask anew.\r\n");
    EXPECT_EQ(world_.Asked(), (std::vector<std::string>{"/ipv4.json", kHeldPath}));
    EXPECT_EQ(world_.Whois().Accepted(), 0u);
}

}  // namespace
