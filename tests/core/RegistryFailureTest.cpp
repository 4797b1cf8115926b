#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackHosts.h"
#include "LoopbackRdapServer.h"
#include "LoopbackWhoisServer.h"
#include "ReferralWorld.h"
#include "TempDir.h"
#include "TestCertificates.h"
#include "lookup/StopFlag.h"
#include "route/RegistryWay.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using test::Behaviour;

// A name no resolver inside the test's network namespace can find: only loopback is there.
constexpr const char* kGoneHost = "rdap.gone.invalid";
constexpr const char* kWhoisHost = "whois.registry.test";

// How the registry's WHOIS server behaves for a row whose RDAP step sends the lookup there.
enum class Whois { Unresolvable, Refused, ClosesSilently, Holds, IanaHolds };

// One registry for domains and for addresses: its RDAP server on loopback (a 404, a 429 with
// Retry-After, a request held until released), a base that refuses, a base whose name does
// not resolve, and one WHOIS server behind whois.iana.org's referral or the number table. The
// addresses under 26/8 belong to a registry the number table does not know, so that its 404
// is the answer, as a domain's is where no WHOIS server is known.
class RegistryFailureTest : public ::testing::Test {
protected:
    RegistryFailureTest() {
        std::ofstream(dir_.File("ca.pem")) << certificates_.CaPem();
        const std::string refused = "https://127.0.0.1:" + std::to_string(refused_);
        const std::string gone = std::string("https://") + kGoneHost;
        rdap_.Routes().Get("/dns.json", [=, this](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"publication":"2030-01-01T00:00:00Z","services":[)"
                            R"([["ok"],[")" +
                                rdap_.Origin() +
                                R"(/rdap/"]],)"
                                R"([["shut"],[")" +
                                refused +
                                R"(/rdap/"]],)"
                                R"([["gone"],[")" +
                                gone + R"(/rdap/"]]]})",
                            "application/json");
        });
        rdap_.Routes().Get(
            "/ipv4.json", [=, this](const httplib::Request&, httplib::Response& res) {
                res.set_content(R"({"publication":"2030-01-01T00:00:00Z","services":[)"
                                R"([["23.0.0.0/8"],[")" +
                                    rdap_.Origin() +
                                    R"(/reg/"]],)"
                                    R"([["25.0.0.0/8"],[")" +
                                    refused +
                                    R"(/reg/"]],)"
                                    R"([["24.0.0.0/8"],[")" +
                                    gone + R"(/reg/"]]]})",
                                "application/json");
            });
        rdap_.Routes().Get(R"(/(rdap|reg|other)/(domain|ip)/(.*))",
                           [this](const httplib::Request& req, httplib::Response& res) {
                               const std::string asked = req.matches[3];
                               if (asked.starts_with("held") || asked == "23.0.0.8") {
                                   rdap_.Hold();
                               } else if (asked.starts_with("limited") || asked == "23.0.0.9") {
                                   res.status = 429;
                                   res.set_header("Retry-After", "30");
                               } else {
                                   res.status = 404;
                               }
                           });
        rdap_.Start();
    }

    // The lines one press leaves. A row that `stops` is stopped from another thread once the
    // step it holds really waits.
    std::vector<std::string> Press(const std::string& typed, Whois whois, bool stops) {
        // Fakes of the press's own, so that no hold outlives it.
        test::LoopbackWhoisServer iana(whois == Whois::IanaHolds
                                           ? Behaviour::HoldOpen()
                                           : Behaviour::Answer(test::IanaRecordFor(
                                                 typed.substr(typed.rfind('.') + 1), kWhoisHost)));
        test::LoopbackWhoisServer registry(whois == Whois::Holds ? Behaviour::HoldOpen()
                                                                 : Behaviour::CloseSilently());
        RegistryWhoisSettings hops;
        hops.ianaHop.port = iana.Port();
        hops.registryHop.port = whois == Whois::Refused ? refused_ : registry.Port();
        test::LoopbackHosts::AddTo(hops, {"whois.iana.org"});
        if (whois != Whois::Unresolvable) {
            test::LoopbackHosts::AddTo(hops, {kWhoisHost});
        }
        RdapSettings rdap;
        rdap.bootstrapUrl = rdap_.Origin() + "/dns.json";
        rdap.extraServers = "{}";
        rdap.caFile = dir_.File("ca.pem");
        // The held request of the time-out rows ends by this; a stop row's only by the stop.
        rdap.requestTimeout = stops ? std::chrono::milliseconds(60s) : 300ms;
        NumberSettings numbers;
        numbers.ipv4BootstrapUrl = rdap_.Origin() + "/ipv4.json";
        numbers.registries = {
            {{rdap_.Origin() + "/reg/", "https://127.0.0.1:" + std::to_string(refused_) + "/reg/",
              std::string("https://") + kGoneHost + "/reg/"},
             kWhoisHost,
             "",
             "AS"},
        };
        numbers.whois = hops;
        RegistryWay way(rdap, hops, numbers);

        const std::size_t heldBefore = rdap_.Held();
        const auto waits = [&] {
            switch (whois) {
                case Whois::Holds:
                    return registry.Accepted() > 0;
                case Whois::IanaHolds:
                    return iana.Accepted() > 0;
                default:
                    return rdap_.Held() > heldBefore;
            }
        };
        std::thread stopper;
        if (stops) {
            stopper = std::thread([&] {
                while (!waits()) {
                    std::this_thread::sleep_for(5ms);
                }
                way.Stop();
            });
        }
        const StopFlag stop;
        const Outcome outcome = way.Ask({LookupWay::Registry, {}, typed}, stop);
        if (stopper.joinable()) {
            stopper.join();
        }
        rdap_.Release();
        return outcome.failureLines;
    }

    test::TestCertificates certificates_;
    test::TempDir dir_;
    std::uint16_t refused_ = test::RefusedPort();
    test::LoopbackRdapServer rdap_{&certificates_.Loopback()};
};

// Each kind of failure reads the same on the domain and the number route: its own label, one
// sentence naming the host and what to do, then each failed step's own words, indented.
TEST_F(RegistryFailureTest, EachKindReadsTheSameOnBothRoutes) {
    struct Row {
        const char* kind;
        const char* domain;
        const char* address;
        Whois whois;
        // Stopped from another thread once the step waits.
        bool stops;
        // The first line, with "@" for what the lookup asked for.
        std::string headline;
        // The steps whose own sentence follows, in order.
        std::vector<std::string> causes;
    };
    const std::vector<Row> rows = {
        {"offline",
         "x.gone",
         "24.0.0.1",
         Whois::Unresolvable,
         false,
         "No connection: neither rdap.gone.invalid nor whois.registry.test could be found; check "
         "that this computer is connected to the Internet, then try again.",
         {"RDAP", "WHOIS"}},
        {"the name does not resolve",
         "x.shut",
         "25.0.0.1",
         Whois::Unresolvable,
         false,
         "Server not found: the name whois.registry.test could not be found; check the Internet "
         "connection, then try again.",
         {"RDAP", "WHOIS"}},
        {"refused",
         "x.shut",
         "25.0.0.1",
         Whois::Refused,
         false,
         "Connection refused: whois.registry.test did not accept the connection; the server may "
         "be down, so try again later.",
         {"RDAP", "WHOIS"}},
        {"timed out",
         "held.ok",
         "23.0.0.8",
         Whois::Unresolvable,
         false,
         "Timed out: 127.0.0.1 did not answer in time; the server or the connection may be slow, "
         "so try again later.",
         {"RDAP"}},
        {"cut short",
         "x.shut",
         "25.0.0.1",
         Whois::ClosesSilently,
         false,
         "Answer cut short: whois.registry.test closed the connection before its answer was "
         "complete; try again.",
         {"RDAP", "WHOIS"}},
        {"stopped at RDAP",
         "held.ok",
         "23.0.0.8",
         Whois::Unresolvable,
         true,
         "Stopped: the lookup was stopped while the registry's RDAP server 127.0.0.1 was asked; "
         "press the button again to ask anew.",
         {}},
        {"stopped at the registry's WHOIS",
         "x.shut",
         "25.0.0.1",
         Whois::Holds,
         true,
         "Stopped: the lookup was stopped while the registry's WHOIS server whois.registry.test "
         "was asked; press the button again to ask anew.",
         {"RDAP"}},
        {"rate-limited",
         "limited.ok",
         "23.0.0.9",
         Whois::Unresolvable,
         false,
         "Too many requests: 127.0.0.1 is limiting requests; try again in 30 seconds.",
         {"RDAP"}},
        {"not registered",
         "missing.ok",
         nullptr,
         Whois::Unresolvable,
         false,
         "Not registered: 127.0.0.1 has no record of @; check what you typed.",
         {"RDAP"}},
    };
    for (const Row& row : rows) {
        for (const char* typed : {row.domain, row.address}) {
            if (typed == nullptr) {
                continue;
            }
            SCOPED_TRACE(std::string(row.kind) + ", " + typed);
            const std::vector<std::string> lines = Press(typed, row.whois, row.stops);
            ASSERT_EQ(lines.size(), 1 + row.causes.size()) << testing::PrintToString(lines);
            std::string headline = row.headline;
            if (const std::size_t at = headline.find('@'); at != std::string::npos) {
                headline.replace(at, 1, typed);
            }
            EXPECT_EQ(lines[0], headline);
            for (std::size_t i = 0; i < row.causes.size(); ++i) {
                EXPECT_TRUE(lines[1 + i].starts_with("    " + row.causes[i] + ": "))
                    << lines[1 + i];
                EXPECT_EQ(lines[1 + i].find('\n'), std::string::npos);
            }
        }
    }
}

}  // namespace
}  // namespace quenbrook
