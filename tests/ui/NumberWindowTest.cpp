// Addresses and AS numbers typed in the window: the registry button asks the registry that
// IANA's number files name, shows its answer, refuses special space without asking anyone, and
// Stop ends a wait on the registry.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackHosts.h"
#include "LoopbackRdapRegistry.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "MainWindowFixture.h"
#include "route/LookupSettings.h"
#include "widgets/BusyStrip.h"

namespace {

using namespace std::chrono_literals;
using quenbrook::test::Behaviour;

constexpr int kWaitMs = quenbrook::test::kWindowWaitMs;
constexpr const char* kHeldPath = "/rir/ip/23.9.9.9";

// IANA's three number files and one regional registry on the loopback RDAP server, the
// registry's WHOIS server a loopback one; every request any of them gets is written down.
class LoopbackNumberWorld {
public:
    LoopbackNumberWorld() {
        auto& routes = registry_.Server().Routes();
        routes.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response&) {
            const std::lock_guard lock(mutex_);
            asked_.push_back(req.path);
            return httplib::Server::HandlerResponse::Unhandled;
        });
        const auto bootstrap = [this](const char* space) {
            return [this, space](const httplib::Request&, httplib::Response& res) {
                res.set_content(R"({"publication":"2030-01-01T00:00:00Z","services":[[[")" +
                                    std::string(space) + R"("],[")" + Base() + R"("]]]})",
                                "application/json");
            };
        };
        routes.Get("/ipv4.json", bootstrap("23.0.0.0/8"));
        routes.Get("/ipv6.json", bootstrap("2400::/12"));
        routes.Get("/asn.json", bootstrap("27648-28671"));
        routes.Get(kHeldPath,
                   [this](const httplib::Request&, httplib::Response&) { Server().Hold(); });
        routes.Get("/rir/ip/23.1.2.3", Answer(R"({"objectClassName":"ip network",)"
                                              R"("handle":"NET-23-1","startAddress":"23.1.0.0",)"
                                              R"("endAddress":"23.1.255.255","name":"WIN-NET"})"));
        routes.Get("/rir/ip/2400:cb00::1",
                   Answer(R"({"objectClassName":"ip network","handle":"NET6-2400-CB00",)"
                          R"("startAddress":"2400:cb00::",)"
                          R"("endAddress":"2400:cb00:ffff:ffff:ffff:ffff:ffff:ffff",)"
                          R"("name":"WIN-NET6"})"));
        routes.Get("/rir/autnum/28000",
                   Answer(R"({"objectClassName":"autnum","handle":"AS28000",)"
                          R"("startAutnum":28000,"endAutnum":28000,"name":"WIN-AS"})"));
        Server().Start();
    }

    quenbrook::LookupSettings Settings() const {
        quenbrook::LookupSettings settings{quenbrook::test::SettingsForPort(whois_.Port()),
                                           registry_.Settings(),
                                           quenbrook::test::RegistryWhoisNowhere()};
        settings.registry.bootstrapTimeout = 2s;
        settings.registry.connectTimeout = 5s;
        settings.registry.requestTimeout = 20s;
        quenbrook::NumberSettings& numbers = settings.numbers;
        numbers.ipv4BootstrapUrl = Server().Origin() + "/ipv4.json";
        numbers.ipv6BootstrapUrl = Server().Origin() + "/ipv6.json";
        numbers.asnBootstrapUrl = Server().Origin() + "/asn.json";
        // Known by its base, so that what RDAP cannot answer would go to its WHOIS server.
        numbers.registries = {{{Base()}, "whois.rir.test", "", "AS"}};
        numbers.whois.registryHop.port = whois_.Port();
        quenbrook::test::LoopbackHosts::AddTo(numbers.whois, {"whois.rir.test"});
        return settings;
    }

    std::string Base() const { return Server().Origin() + "/rir/"; }
    std::vector<std::string> Asked() const {
        const std::lock_guard lock(mutex_);
        return asked_;
    }
    std::size_t Held() const { return Server().Held(); }
    std::size_t WhoisAccepted() const { return whois_.Accepted(); }

private:
    static httplib::Server::Handler Answer(std::string body) {
        return [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/rdap+json");
        };
    }
    quenbrook::test::LoopbackRdapServer& Server() { return registry_.Server(); }
    const quenbrook::test::LoopbackRdapServer& Server() const { return registry_.Server(); }

    // What the handlers touch is declared before the servers, so that it outlives them.
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
    quenbrook::test::LoopbackWhoisServer whois_{Behaviour::Answer("NetRange: none\r\n")};
    quenbrook::test::LoopbackRdapRegistry registry_{"test"};
};

class NumberWindowTest : public quenbrook::test::MainWindowFixture {
protected:
    void OpenAndAsk(const char* typed) {
        ASSERT_NO_FATAL_FAILURE(OpenActive(world_.Settings()));
        Driver().TypeDomain(QString::fromLatin1(typed));
        Click("RdapBtn");
    }

    LoopbackNumberWorld world_;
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
             Case{"23.1.2.3", "/ipv4.json", "ip/23.1.2.3", "NetRange: 23.1.0.0 - 23.1.255.255"},
             Case{" 2400:CB00:0::1 ", "/ipv6.json", "ip/2400:cb00::1", "CIDR: 2400:cb00::/32"},
             Case{"AS28000", "/asn.json", "autnum/28000", "ASName: WIN-AS"},
         }) {
        SCOPED_TRACE(c.typed);
        const std::size_t before = world_.Asked().size();
        ASSERT_NO_FATAL_FAILURE(OpenAndAsk(c.typed));
        ASSERT_TRUE(WaitUntilIdle());
        const std::string shown = MemoBytes();
        EXPECT_EQ(shown.rfind("RDAP URL: " + world_.Base() + c.path + "\r\n", 0), 0u) << shown;
        EXPECT_NE(shown.find(std::string("\r\n") + c.line + "\r\n"), std::string::npos) << shown;
        std::vector<std::string> asked = world_.Asked();
        asked.erase(asked.begin(), asked.begin() + static_cast<std::ptrdiff_t>(before));
        EXPECT_EQ(asked, (std::vector<std::string>{c.file, "/rir/" + std::string(c.path)}));
    }
    EXPECT_EQ(world_.WhoisAccepted(), 0u);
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
    EXPECT_EQ(world_.WhoisAccepted(), 0u);
}

// Every build: Stop wakes the transfer's wait on the registry, which then ends in milliseconds.
TEST_F(NumberWindowTest, StopEndsAWaitOnTheRegistry) {
    ASSERT_NO_FATAL_FAILURE(OpenAndAsk("23.9.9.9"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return world_.Held() == 1; }, kWaitMs));

    QElapsedTimer stopped;
    stopped.start();
    QTest::mouseClick(Strip().StopButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_LT(stopped.elapsed(), 1000);
    EXPECT_EQ(MemoBytes(),
              "Stopped: the lookup was stopped while the registry's RDAP server 127.0.0.1 was "
              "asked; press the button again to ask anew.\r\n");
    EXPECT_EQ(world_.Asked(), (std::vector<std::string>{"/ipv4.json", kHeldPath}));
    EXPECT_EQ(world_.WhoisAccepted(), 0u);
}

}  // namespace
