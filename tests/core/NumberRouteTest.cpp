// Addresses and AS numbers at the regional registries: fake IANA files and registries on
// loopback HTTPS (and one over plain http), and a loopback WHOIS server standing in for each
// registry's port 43.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "FakeInMemoryStorage.h"
#include "HeldRunner.h"
#include "LoopbackNumberWorld.h"
#include "LoopbackSettings.h"
#include "SchedulerFreeClock.h"
#include "TimeBounds.h"
#include "lookup/Lookup.h"
#include "number/FieldQuery.h"
#include "rdap/render/RdapLabels.h"
#include "result/ResultText.h"
#include "route/NumberRoute.h"
#include "route/ProductLookup.h"
#include "route/RegistryWay.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using test::Behaviour;

using Seen = test::LoopbackNumberWorld::Request;
using NumberWorld = test::LoopbackNumberWorld;

// Builds an entity with one role and a vCard holding the version line and the one item passed in,
// already written as JSON.
std::string Entity(const std::string& role, const std::string& vcardItem) {
    return R"({"objectClassName":"entity","roles":[")" + role +
           R"("],"vcardArray":["vcard",[["version",{},"text","4.0"],)" + vcardItem + "]]}";
}

// Builds an "ip network" object whose registrant is named "<name> Holding" and whose abuse contact
// is "abuse@<name>.example". The tests search the rendered text for exactly these strings.
std::string Network(const std::string& start, const std::string& end, const std::string& name) {
    return R"({"objectClassName":"ip network","handle":"NET-)" + name + R"(","startAddress":")" +
           start + R"(","endAddress":")" + end + R"(","name":")" + name +
           R"(","type":"ALLOCATED PA","country":"NL","entities":[)" +
           Entity("registrant", R"(["fn",{},"text",")" + name + R"( Holding"])") + "," +
           Entity("abuse", R"(["email",{},"text","abuse@)" + name + R"(.example"])") + "]}";
}

// The autnum counterpart of Network. Start and end go in as JSON numbers, the only form the route
// is expected to accept.
std::string Autnum(unsigned first, unsigned last, const std::string& name) {
    return R"({"objectClassName":"autnum","handle":"AS)" + std::to_string(first) +
           R"(","startAutnum":)" + std::to_string(first) + R"(,"endAutnum":)" +
           std::to_string(last) + R"(,"name":")" + name + R"(","country":"BR","entities":[)" +
           Entity("registrant", R"(["fn",{},"text",")" + name + R"( Holding"])") + "," +
           Entity("abuse", R"(["email",{},"text","abuse@)" + name + R"(.example"])") + "]}";
}

// Only the first `shown` characters of the normalised text are displayed, so the tests look for
// lines only there.
std::string TextOf(const Outcome& outcome) {
    return outcome.answer.normalised.substr(0, outcome.answer.shown);
}

// Each Ask builds a fresh RegistryWay over the loopback world's RDAP and number settings. Domain
// WHOIS points nowhere, so only the number route can answer.
class NumberRouteTest : public ::testing::Test {
protected:
    Outcome Ask(const std::string& typed) {
        RegistryWay way(world_.Rdap(), test::RegistryWhoisNowhere(), world_.Numbers());
        const StopFlag stop;
        // The typed text is passed unchanged; trimming and case folding are left to the route.
        return way.Ask({LookupWay::Registry, {}, typed}, stop);
    }

    NumberWorld world_;
};

TEST_F(NumberRouteTest, EachRegistryAnswersInTheShapeNetworkPeopleKnow) {
    // ARIN redirects to RIPE's path on the same origin, so this address takes two requests, in
    // that order.
    world_.Answer("/arin/ip/23.1.2.3", "redirect /ripe/ip/23.1.2.3");
    world_.Answer("/ripe/ip/23.1.2.3", Network("23.1.0.0", "23.1.255.255", "RIPE-NET"));
    world_.Answer("/apnic/ip/2400:cb00::1",
                  Network("2400:cb00::", "2400:cbff:ffff:ffff:ffff:ffff:ffff:ffff", "APNIC-NET"));
    world_.Answer("/lacnic/autnum/28000", Autnum(28000, 28000, "LACNIC-AS"));
    world_.Answer("/afrinic/autnum/37000", Autnum(36999, 37001, "AFRINIC-AS"));
    world_.Start();
    const std::string o = world_.Origin();
    struct Case {
        const char* typed;
        // As the record read from the same answer gives it.
        const char* range;
        std::vector<std::string> paths;
        std::vector<std::string> lines;
    };
    // Typed forms include surrounding spaces, upper case and a zero group in IPv6, and "AS" or
    // "as" in front of a number. The IPv6 case is requested in lower-case compressed form. AS
    // 37000 is answered by a 36999 to 37001 object, so its range shows both ends.
    for (const Case& c : {
             Case{
                 "23.1.2.3",
                 "23.1.0.0 - 23.1.255.255",
                 {"/arin/ip/23.1.2.3", "/ripe/ip/23.1.2.3"},
                 {"RDAP URL: " + o + "/arin/ip/23.1.2.3",
                  "Redirected to: " + o + "/ripe/ip/23.1.2.3", "NetRange: 23.1.0.0 - 23.1.255.255",
                  "CIDR: 23.1.0.0/16", "Organization: RIPE-NET Holding", "abuse@RIPE-NET.example"}},
             Case{" 2400:CB00:0::1 ",
                  "2400:cb00:: - 2400:cbff:ffff:ffff:ffff:ffff:ffff:ffff",
                  {"/apnic/ip/2400:cb00::1"},
                  {"CIDR: 2400:cb00::/24", "Organization: APNIC-NET Holding",
                   "abuse@APNIC-NET.example"}},
             Case{"AS28000",
                  "AS28000",
                  {"/lacnic/autnum/28000"},
                  {"RDAP URL: " + o + "/lacnic/autnum/28000", "ASNumber: 28000",
                   "ASName: LACNIC-AS", "abuse@LACNIC-AS.example"}},
             Case{"as37000",
                  "AS36999 - AS37001",
                  {"/afrinic/autnum/37000"},
                  {"ASNumber: 36999 - 37001", "Organization: AFRINIC-AS Holding"}},
         }) {
        SCOPED_TRACE(c.typed);
        const Outcome outcome = Ask(c.typed);
        const std::string text = TextOf(outcome);
        EXPECT_EQ(outcome.end, LookupOutcome::Answered)
            << testing::PrintToString(outcome.failureLines);
        for (const std::string& line : c.lines) {
            EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
        }
        // The answer fills the number record, not the domain record, as a registered result read
        // from RDAP, with the range as shown in `range`.
        ASSERT_TRUE(outcome.record.number);
        EXPECT_FALSE(outcome.record.domain);
        EXPECT_EQ(outcome.record.number->source, RecordSource::Rdap);
        EXPECT_EQ(outcome.record.number->verdict, RecordVerdict::Registered);
        EXPECT_EQ(outcome.record.number->range, c.range);
        // TakeSeen returns the requests made since the last call and clears them, so each case
        // sees only its own. Every request must ask for the RDAP media type.
        const std::vector<Seen> seen = world_.TakeSeen();
        ASSERT_EQ(seen.size(), c.paths.size());
        for (std::size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(seen[i].path, c.paths[i]);
            EXPECT_NE(seen[i].accept.find("application/rdap+json"), std::string::npos);
        }
    }
}

// Where IANA's file lists a registry over plain http only, it is asked so, and the text says
// that nothing protected the answer.
TEST_F(NumberRouteTest, ARegistryListedOverPlainHttpIsAskedSoAndTheTextSaysSo) {
    world_.Answer("/plain/ip/45.1.2.3", Network("45.1.0.0", "45.1.255.255", "PLAIN-NET"));
    world_.Start();
    const Outcome outcome = Ask("45.1.2.3");
    ASSERT_EQ(outcome.end, LookupOutcome::Answered) << testing::PrintToString(outcome.failureLines);
    const std::string text = TextOf(outcome);
    // The URL line comes first and names the http origin, not https.
    EXPECT_EQ(text.rfind("RDAP URL: http://127.0.0.1:", 0), 0u) << text;
    EXPECT_NE(text.find("/plain/ip/45.1.2.3\r\n"), std::string::npos) << text;
    // The transport line carries the plain-http note and ends in CRLF like every other line.
    EXPECT_NE(text.find(std::string(kTransportLabel) + ": " + std::string(kPlainHttpNote) + "\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("NetRange: 45.1.0.0 - 45.1.255.255"), std::string::npos) << text;
    const std::vector<Seen> seen = world_.TakeSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].path, "/plain/ip/45.1.2.3");
}

TEST_F(NumberRouteTest, SpecialAndMalformedFieldsGetTheirLineAndNoRequest) {
    world_.Start();
    // Each text gives exactly one failure line, the very line ReadField makes for it. Neither the
    // RDAP servers nor the WHOIS server receive anything.
    for (const char* typed : {"10.1.2.3", "192.0.2.1/24", "AS64512", "::ffff:10.0.0.1"}) {
        SCOPED_TRACE(typed);
        const Outcome outcome = Ask(typed);
        EXPECT_EQ(outcome.end, LookupOutcome::Failed);
        ASSERT_EQ(outcome.failureLines.size(), 1u);
        EXPECT_EQ(outcome.failureLines[0], ReadField(typed).line);
    }
    EXPECT_TRUE(world_.TakeSeen().empty());
    EXPECT_EQ(world_.Whois().Accepted(), 0u);
}

// What RDAP cannot answer and WHOIS can: a 404, or no RDAP server reached.
TEST_F(NumberRouteTest, TheRegistrysWhoisServerAnswersWhereRdapCannot) {
    world_.Start();
    struct Case {
        const char* typed;
        const char* query;
        const char* host;
        const char* why;
    };
    for (const Case& c : {Case{"23.5.5.5", "n + 23.5.5.5\r\n", "whois.arin.net", "(404)"},
                          Case{"AS1000", "a + 1000\r\n", "whois.arin.net", "(404)"},
                          Case{"64000", "AS64000\r\n", "whois.lacnic.net", ""}}) {
        SCOPED_TRACE(c.typed);
        // The count before the question lets WaitForQueries wait for this case's query, so
        // `back()` is the one just sent.
        const std::size_t before = world_.Whois().ReceivedQueries().size();
        const Outcome outcome = Ask(c.typed);
        ASSERT_EQ(outcome.end, LookupOutcome::Answered)
            << testing::PrintToString(outcome.failureLines);
        const std::string text = TextOf(outcome);
        EXPECT_EQ(text.rfind("WHOIS server: " + std::string(c.host) + "\r\nRDAP: ", 0), 0u) << text;
        EXPECT_NE(
            text.find(std::string(c.why) + "; the registry's WHOIS server was asked instead.\r\n"
                                           "NetRange: 23.5.0.0 - 23.5.255.255\r\n"),
            std::string::npos)
            << text;
        ASSERT_TRUE(outcome.record.number);
        EXPECT_EQ(outcome.record.number->source, RecordSource::Whois);
        EXPECT_EQ(outcome.record.number->server, c.host);
        EXPECT_EQ(outcome.record.number->range, "23.5.0.0 - 23.5.255.255");
        ASSERT_TRUE(world_.Whois().WaitForQueries(before + 1, 2s));
        EXPECT_EQ(world_.Whois().ReceivedQueries().back(), c.query);
    }
    // Where WHOIS cannot answer either, both say why.
    world_.Whois().SetBehaviour(Behaviour::CloseSilently());
    const Outcome outcome = Ask("23.5.5.5");
    EXPECT_EQ(outcome.end, LookupOutcome::Failed);
    ASSERT_EQ(outcome.failureLines.size(), 3u);
    EXPECT_EQ(outcome.failureLines[0],
              "Answer cut short: whois.arin.net closed the connection before its answer was "
              "complete; try again.");
    EXPECT_EQ(outcome.failureLines[1].rfind("    RDAP: ", 0), 0u);
    EXPECT_NE(outcome.failureLines[1].find("(404)."), std::string::npos);
    EXPECT_EQ(outcome.failureLines[2],
              "    WHOIS: whois.arin.net closed the connection without an answer.");
}

// A WHOIS answer that did not end with the server's close says so before its text, where the
// server cannot fake it, as on the domain route.
TEST_F(NumberRouteTest, AWhoisAnswerCutShortSaysSoBeforeItsText) {
    // HoldOpen sends one line and keeps the connection open. The route must give up after the
    // silence timeout, and Release afterwards lets the server's thread end.
    world_.Whois().SetBehaviour(Behaviour::HoldOpen("NetRange: 23.5.0.0 - 23.5.255.255\n"));
    world_.Start();
    NumberSettings numbers = world_.Numbers();
    // Waited out once the first line has come, which a loaded machine may send late.
    numbers.whois.registryHop.silenceTimeout = test::kHeardWithin;
    RegistryWay way(world_.Rdap(), test::RegistryWhoisNowhere(), numbers);
    const StopFlag stop;
    const Outcome outcome = way.Ask({LookupWay::Registry, {}, "23.5.5.5"}, stop);
    world_.Whois().Release();
    EXPECT_EQ(outcome.end, LookupOutcome::Answered);
    const std::string text = TextOf(outcome);
    // The note that the answer was cut short comes after the fallback line and before the server's
    // own text.
    EXPECT_TRUE(text.ends_with(
        "(404); the registry's WHOIS server was asked instead.\r\n"
        "whois.arin.net fell silent before it closed: the answer ends where it did.\r\n"
        "NetRange: 23.5.0.0 - 23.5.255.255\r\n"))
        << text;
}

TEST_F(NumberRouteTest, HostileAnswersEndInOnePlainLine) {
    // 10,000 technical entities test that a very large answer is still rendered in bounded size
    // and time.
    std::string crowd = R"({"objectClassName":"ip network","startAddress":"23.4.0.0",)"
                        R"("endAddress":"23.4.255.255","entities":[)";
    for (int i = 0; i < 10'000; ++i) {
        crowd += (i == 0 ? "" : ",") +
                 Entity("technical", R"(["fn",{},"text","T)" + std::to_string(i) + R"("])");
    }
    crowd += "]}";
    // The hostile paths are: a redirect to itself, a redirect to plain http on port 1, an object
    // of the wrong class, a network with no start address, and a network that does not hold the
    // address asked. Also: a network under an autnum path, and an autnum whose range leaves out
    // the number asked.
    world_.Answer("/arin/ip/23.9.9.9", "redirect /arin/ip/23.9.9.9");
    world_.Answer("/arin/ip/23.8.8.8", "redirect http://127.0.0.1:1/arin/ip/23.8.8.8");
    world_.Answer("/arin/ip/23.7.7.7", R"({"objectClassName":"domain","ldhName":"x.test"})");
    world_.Answer("/arin/ip/23.6.6.6",
                  R"({"objectClassName":"ip network","endAddress":"23.6.6.255"})");
    world_.Answer("/arin/ip/23.3.3.3", Network("24.0.0.0", "24.255.255.255", "WIDE"));
    world_.Answer("/arin/autnum/1500", Network("23.0.0.0", "23.255.255.255", "NET"));
    world_.Answer("/arin/autnum/1600", Autnum(1700, 1800, "OTHER"));
    world_.Answer("/arin/ip/23.4.4.4", crowd);
    // AS numbers in every form but the one RFC 9083 gives: each would have skipped the range
    // check and shown another AS under the one asked for.
    const auto autnum = [](const std::string& start, const std::string& end) {
        return R"({"objectClassName":"autnum","name":"OTHER","startAutnum":)" + start +
               R"(,"endAutnum":)" + end + "}";
    };
    // The six malformed forms are a quoted start, a negative start, a start past 32 bits, a start
    // past 64 bits, a quoted end and a fractional start.
    world_.Answer("/arin/autnum/1610", autnum(R"("1700")", "1800"));
    world_.Answer("/arin/autnum/1620", autnum("-1", "5"));
    world_.Answer("/arin/autnum/1630", autnum("4294967296", "4294967300"));
    world_.Answer("/arin/autnum/1640", autnum("18446744073709551616", "1"));
    world_.Answer("/arin/autnum/1650", autnum("1700", R"("1800")"));
    world_.Answer("/arin/autnum/1660", autnum("1650.5", "1670"));
    world_.Answer("/plain/ip/46.1.2.3", Network("46.1.0.0", "46.1.255.255", "FORGED"));
    // Redirects to loopback port 43 and to localhost are refused because their address is this
    // host itself.
    world_.Answer("/arin/ip/23.2.2.2", "redirect https://127.0.0.1:43/arin/ip/23.2.2.2");
    world_.Answer("/arin/ip/23.1.1.1", "redirect https://localhost/arin/ip/23.1.1.1");
    world_.Start();
    struct Case {
        const char* typed;
        const char* says;
        // The line is exactly "RDAP: " and `says`.
        bool whole = false;
    };
    const auto notAnAs = [](const char* value) {
        return std::string("The AS number object that 127.0.0.1 sent gives ") + value +
               " where an AS number belongs.";
    };
    // The 64-bit overflow reaches the message as a floating-point value, which is why its expected
    // text is in exponent form.
    const std::vector<std::string> forms = {
        notAnAs("\"1700\""),   notAnAs("-1"),
        notAnAs("4294967296"), notAnAs("1.8446744073709552e+19"),
        notAnAs("\"1800\""),   notAnAs("1650.5")};
    for (const Case& c :
         {Case{"23.9.9.9", "redirected more than 5"}, Case{"23.8.8.8", "https"},
          Case{"22.0.0.0/7", "IANA lists no RDAP service for 22.0.0.0/7"},
          Case{"23.7.7.7", "\"domain\""}, Case{"23.6.6.6", "no start address"},
          Case{"23.3.3.3", "24.0.0.0 - 24.255.255.255"}, Case{"AS1500", "\"ip network\""},
          Case{"AS1600", "do not include AS1600"}, Case{"AS1610", forms[0].c_str(), true},
          Case{"AS1620", forms[1].c_str(), true}, Case{"AS1630", forms[2].c_str(), true},
          Case{"AS1640", forms[3].c_str(), true}, Case{"AS1650", forms[4].c_str(), true},
          Case{"AS1660", forms[5].c_str(), true},
          Case{"23.2.2.2",
               "RDAP: 127.0.0.1 redirected to 127.0.0.1, whose address 127.0.0.1 is loopback, "
               "this host itself; not followed."},
          Case{"23.1.1.1", "RDAP: 127.0.0.1 redirected to localhost, whose address "}}) {
        SCOPED_TRACE(c.typed);
        const Outcome outcome = Ask(c.typed);
        EXPECT_EQ(outcome.end, LookupOutcome::Failed);
        // Every hostile case ends in exactly one line, and it starts with "RDAP: ".
        ASSERT_EQ(outcome.failureLines.size(), 1u);
        EXPECT_EQ(outcome.failureLines[0].rfind("RDAP: ", 0), 0u);
        EXPECT_NE(outcome.failureLines[0].find(c.says), std::string::npos)
            << outcome.failureLines[0];
        if (c.whole) {
            EXPECT_EQ(outcome.failureLines[0], std::string("RDAP: ") + c.says);
        }
    }
    // 443 refused: the http base beside it is never asked, and the refusal is the answer.
    const Outcome refused = Ask("46.1.2.3");
    EXPECT_EQ(refused.end, LookupOutcome::Failed);
    // The refusal gives a headline line and an indented RDAP detail. No WHOIS connection is made,
    // and no request reaches the plain path.
    ASSERT_EQ(refused.failureLines.size(), 2u);
    EXPECT_EQ(refused.failureLines[0].rfind("Connection refused: 127.0.0.1 did not accept the "
                                            "connection",
                                            0),
              0u)
        << refused.failureLines[0];
    EXPECT_EQ(refused.failureLines[1].rfind("    RDAP: Could not connect to 127.0.0.1: Failed to "
                                            "connect to 127.0.0.1 port ",
                                            0),
              0u)
        << refused.failureLines[1];
    EXPECT_EQ(world_.Whois().Accepted(), 0u);
    for (const Seen& seen : world_.TakeSeen()) {
        EXPECT_NE(seen.path, "/plain/ip/46.1.2.3");
    }

    // About 150 ms, the text made on this thread: its clock leaves out other processes' share
    // of a loaded machine, and the bound is over ten times that.
    const test::SchedulerFreeClock clock;
    const Outcome outcome = Ask("23.4.4.4");
    const std::int64_t took = clock.ElapsedMs();
    EXPECT_EQ(outcome.end, LookupOutcome::Answered);
    // The rendered text stays within twice the raw answer's size, and the last entity, T9999,
    // still appears. The time bound is skipped on instrumented builds.
    EXPECT_LE(outcome.answer.normalised.size(), 2 * crowd.size());
    EXPECT_NE(TextOf(outcome).find("T9999"), std::string::npos);
    if (!test::kInstrumentedBuild) {
        EXPECT_LT(took, 2'000);
    }
}

// A stop ends the wait at each hop well within the 100 ms a user may wait for it.
TEST_F(NumberRouteTest, StopEndsTheWaitAtEachHop) {
    // Each case holds the exchange at a different hop: the bootstrap fetch, the first registry,
    // the redirect target, or the WHOIS server, which is kept open with no text. Each case gets a
    // fresh world so the holds do not carry over.
    struct Case {
        const char* holdOn;
        const char* typed;
        bool whois;
    };
    for (const Case& c :
         {Case{"bootstrap", "23.1.2.3", false}, Case{"/arin/ip/23.1.2.3", "23.1.2.3", false},
          Case{"/ripe/ip/23.1.2.3", "23.1.2.3", false}, Case{"", "23.5.5.5", true}}) {
        SCOPED_TRACE(c.typed + std::string(" held at ") + (c.whois ? "WHOIS" : c.holdOn));
        NumberWorld world;
        world.Answer("/arin/ip/23.1.2.3", "redirect /ripe/ip/23.1.2.3");
        world.HoldOn(c.holdOn);
        if (c.whois) {
            world.Whois().SetBehaviour(Behaviour::HoldOpen());
        }
        world.Start();
        RegistryWay way(world.Rdap(), test::RegistryWhoisNowhere(), world.Numbers());
        StopFlag stop;
        // Ask runs on another thread so this one can press stop while it waits.
        auto asked = std::async(std::launch::async, [&] {
            return way.Ask({LookupWay::Registry, {}, c.typed}, stop);
        });
        const auto waiting = [&] {
            return c.whois ? world.Whois().Accepted() > 0 : world.Server().Held() > 0;
        };
        // Polls for up to 5 s, 500 times 10 ms, until the server holds a request or WHOIS has
        // accepted a connection.
        for (int i = 0; i < 500 && !waiting(); ++i) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(waiting());
        const auto pressed = std::chrono::steady_clock::now();
        // Both the flag and the way's Stop are used, and the time is measured from the press to
        // Ask's return.
        stop.Request();
        way.Stop();
        // The 5 s wait keeps a stop that does not work from hanging the test.
        ASSERT_EQ(asked.wait_for(5s), std::future_status::ready);
        const auto took = std::chrono::steady_clock::now() - pressed;
        const Outcome outcome = asked.get();
        if (!test::kInstrumentedBuild) {
            EXPECT_LT(took, 100ms);
        }
        // WHOIS ends a stop while the answer arrives with what came: here nothing, so stopped.
        EXPECT_EQ(outcome.end, LookupOutcome::Stopped)
            << testing::PrintToString(outcome.failureLines);
        // Releasing both servers ends the held connections before the world goes out of scope.
        world.Server().Release();
        world.Whois().Release();
    }
}

TEST_F(NumberRouteTest, ProgressNamesEachHost) {
    world_.Answer("/arin/ip/23.1.2.3", "redirect /ripe/ip/23.1.2.3");
    world_.Answer("/ripe/ip/23.1.2.3", Network("23.1.0.0", "23.1.255.255", "RIPE-NET"));
    world_.Start();
    RegistryWay way(world_.Rdap(), test::RegistryWhoisNowhere(), world_.Numbers());
    std::vector<std::string> hosts;
    way.SetProgressHandler([&](const LookupProgress& progress) {
        if (hosts.empty() || hosts.back() != progress.host) {
            hosts.push_back(progress.host);
        }
    });
    const StopFlag stop;
    EXPECT_EQ(way.Ask({LookupWay::Registry, {}, "23.5.5.5"}, stop).end, LookupOutcome::Answered);
    EXPECT_EQ(hosts, (std::vector<std::string>{"127.0.0.1", "whois.arin.net"}));
}

// The front takes the number route from its settings like any other registry lookup.
TEST_F(NumberRouteTest, TheFrontAnswersAnAddress) {
    // HeldRunner runs queued work only on RunNext, so the whole lookup runs on the test thread
    // within that call. The outcome handler must then have been called exactly once, with
    // Answered, and the result text must hold the rendered range.
    world_.Answer("/arin/ip/23.1.2.3", "redirect /ripe/ip/23.1.2.3");
    world_.Answer("/ripe/ip/23.1.2.3", Network("23.1.0.0", "23.1.255.255", "RIPE-NET"));
    world_.Start();
    test::FakeInMemoryStorage storage;
    ResultText result{storage, [] {}};
    test::HeldRunner runner;
    ProductLookup lookup{world_.Lookup(), result, runner};
    std::vector<LookupOutcome> ends;
    lookup.SetOutcomeHandler([&](LookupOutcome end) { ends.push_back(end); });
    lookup.Start({LookupWay::Registry, {}, "23.1.2.3"});
    runner.RunNext();
    EXPECT_EQ(ends, std::vector<LookupOutcome>{LookupOutcome::Answered});
    EXPECT_NE(result.Text().find("NetRange: 23.1.0.0 - 23.1.255.255"), std::string::npos)
        << result.Text();
}

}  // namespace
}  // namespace quenbrook
