/*
 * Tests RdapBootstrap, the table built from IANA's RDAP bootstrap file that maps domain suffixes
 * to service URLs. It also covers how RdapClient fetches a live copy, and the name and URL helpers
 * used before any request. Parse yields a table or nothing, Find picks the longest matching run of
 * labels, and NewerThan compares publication times as instants. The client tests run loopback
 * HTTPS servers whose test CA is written to a temp file. They route the bootstrap URL to chosen
 * publication times and count the requests each client makes. RdapQueryName turns a typed name
 * into lower-case A-labels or throws an RdapError of kind InvalidName.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <string>
#include <thread>

#include "LoopbackRdapRegistry.h"
#include "LoopbackRdapServer.h"
#include "LoopbackWhoisServer.h"
#include "RdapWorld.h"
#include "TimeBounds.h"
#include "rdap/RdapBootstrap.h"
#include "rdap/RdapBuiltInBootstrap.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapError.h"
#include "rdap/RdapName.h"
#include "rdap/RdapUrl.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// "co.uk" and "ORG.UK" share one entry, so upper case in the file must still match. Its https URL
// comes first although the file lists http first. The entry without URLs and the "junk" string are
// skipped without making Parse fail.
TEST(RdapBootstrapTest, TheLongestMatchingLabelSequenceWinsAndHttpsComesFirst) {
    const auto bootstrap = RdapBootstrap::Parse(R"({"publication":"2026-01-01T00:00:00Z",
        "services":[[["uk"],["https://uk.example/"]],
                    [["co.uk","ORG.UK"],["http://plain.example/","https://co.example/"]],
                    [["broken"]], "junk"]})");
    ASSERT_TRUE(bootstrap.has_value());
    using Urls = std::vector<std::string>;
    EXPECT_EQ(bootstrap->Find("a.b.co.uk").urls,
              (Urls{"https://co.example/", "http://plain.example/"}));
    EXPECT_EQ(bootstrap->Find("a.org.uk").urls.front(), "https://co.example/");
    // Only whole trailing labels count. Here only "uk" ends the name, and below, "xco" does not
    // match "co".
    EXPECT_EQ(bootstrap->Find("co.uk.example.uk").urls, Urls{"https://uk.example/"});
    EXPECT_EQ(bootstrap->Find("a.xco.uk").urls, Urls{"https://uk.example/"});
    EXPECT_TRUE(bootstrap->Find("a.com").urls.empty());
}

// Pins the built-in copy's publication time and a few of its entries, so replacing that data fails
// here. One entry has only an http URL.
TEST(RdapBootstrapTest, TheBuiltInCopyIsIanasFileOfJuly2026) {
    const RdapBootstrap builtIn =
        RdapBootstrap::BuiltIn(BuiltInRdapBootstrap(), DnsLabelIndex::Make);
    EXPECT_EQ(builtIn.Publication(), "2026-07-23T02:00:03Z");
    EXPECT_EQ(builtIn.Find("google.com").urls.front(), "https://rdap.verisign.com/com/v1/");
    EXPECT_EQ(builtIn.Find("x.kg").urls.front(), "http://rdap.cctld.kg/");
    for (const char* name : {"x.io", "x.co", "x.me", "x.de"}) {
        EXPECT_TRUE(builtIn.Find(name).urls.empty()) << name;
    }
}

// Refused: empty text; a non-object; no publication; a publication that is not a time; no
// services; and a service whose only URL is neither http nor https.
TEST(RdapBootstrapTest, ParseRefusesWhatIsNotABootstrapFile) {
    for (const char* text :
         {"", "[]", R"({"services":[[["a"],["https://a/"]]]})",
          R"({"publication":"yesterday","services":[[["a"],["https://a/"]]]})",
          R"({"publication":"2026-01-01T00:00:00Z","services":[]})",
          R"({"publication":"2026-01-01T00:00:00Z","services":[[["a"],["ftp://a/"]]]})"}) {
        EXPECT_FALSE(RdapBootstrap::Parse(text).has_value()) << text;
    }
}

// The live file replaces the built-in one only when it parses and is newer; whatever becomes of
// it, IANA is asked once per client and the lookup goes on with the copy it has.
TEST(RdapBootstrapTest, TheLiveFileCountsOnlyWhenNewerAndValid) {
    test::TestCertificates certificates;
    test::TempDir dir;
    // The client trusts the loopback server only through this CA file, set as settings.caFile
    // below.
    std::ofstream(dir.File("ca.pem")) << certificates.CaPem();
    test::LoopbackRdapServer server(&certificates.Loopback());
    const std::string base = server.Origin() + "/rdap/";
    // Completes the JSON object after the publication field, with one service for "test" pointing
    // at this server.
    const std::string service = R"("services":[[["test"],[")" + base + R"("]]]})";
    // The built-in file's time is 2026-07-23T02:00:03Z; the offsets turn the order of the
    // written times around.
    const std::map<std::string, std::string> publications = {
        {"newer", "2026-07-23T02:00:04Z"},
        {"older", "2026-07-23T02:00:02Z"},
        {"newer-behind-utc", "2026-07-23T01:00:04-01:00"},
        {"older-ahead-of-utc", "2026-07-23T04:00:02+02:00"},
    };
    int asked = 0;
    server.Routes().Get(
        R"(/([\w-]+)\.json)", [&](const httplib::Request& req, httplib::Response& res) {
            ++asked;
            // matches[1] is the file-name stem captured by the route.
            const auto publication = publications.find(req.matches[1]);
            if (publication != publications.end()) {
                res.set_content(R"({"publication":")" + publication->second + R"(",)" + service,
                                "text/plain");
            } else {
                // substr(3) drops the first three characters of the service text. The body is
                // therefore not valid JSON, despite its later publication time, which makes the
                // "broken" case.
                res.set_content(R"({"publication":"2030-01-01T00:00:00Z",)" + service.substr(3),
                                "text/plain");
            }
        });
    server.Routes().Get("/rdap/domain/a.test", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"objectClassName":"domain","ldhName":"a.test"})",
                        "application/rdap+json");
    });
    server.Start();
    const test::UnansweredListener unanswered;

    struct Case {
        std::string name;
        std::string url;
        bool served;
        // Expected bootstrap requests over two lookups: 1 when the server is reachable, 0 when the
        // connection is refused or never answered.
        int asks;
        // The live file never came, so the built-in one alone said there is no service.
        bool judgedFromBuiltIn;
    };
    // One port refuses connections and the other never answers, so no request reaches the counting
    // handler.
    const std::string refused = "https://127.0.0.1:" + std::to_string(test::RefusedPort()) + "/";
    const std::string silent = "https://127.0.0.1:" + std::to_string(unanswered.Port()) + "/";
    // 01:00:04 at -01:00 is 02:00:04 UTC, one second after the built-in time, so it is newer.
    // 04:00:02 at +02:00 is 02:00:02 UTC, so it is older. An older file loses to the built-in
    // list, which has no .test; the error then does not blame a missing live file.
    for (const Case& c :
         {Case{"newer", server.Origin() + "/newer.json", true, 1, false},
          Case{"older", server.Origin() + "/older.json", false, 1, false},
          Case{"newer behind UTC", server.Origin() + "/newer-behind-utc.json", true, 1, false},
          Case{"older ahead of UTC", server.Origin() + "/older-ahead-of-utc.json", false, 1, false},
          Case{"broken", server.Origin() + "/broken.json", false, 1, true},
          Case{"refused", refused, false, 0, true},
          Case{"never connects", silent, false, 0, true}}) {
        SCOPED_TRACE(c.name);
        asked = 0;
        RdapSettings settings;
        settings.caFile = dir.File("ca.pem");
        settings.bootstrapUrl = c.url;
        // Waited out where the file never comes; where it does, it must have come by then.
        settings.bootstrapTimeout = test::kHeardWithin;
        RdapClient client(settings);
        // Two lookups per client, while asks stays at most 1: the file is asked for once per
        // client whether it helped or not.
        for (int i = 0; i < 2; ++i) {
            const auto started = Clock::now();
            if (c.served) {
                EXPECT_EQ(client.QueryRdap("a.test").registry.url, base + "domain/a.test");
            } else {
                try {
                    client.QueryRdap("a.test");
                    ADD_FAILURE() << "a.test was served";
                } catch (const RdapError& error) {
                    EXPECT_EQ(error.Kind(), RdapFailure::NoService);
                    EXPECT_EQ(error.what(),
                              std::string("IANA lists no RDAP service for .test") +
                                  (c.judgedFromBuiltIn
                                       ? " (judged from the built-in list of 2026-07-23, as "
                                         "IANA's current list could not be had)"
                                       : "") +
                                  "; the WHOIS server list may still serve it.");
                }
            }
            // Every build: the wait for the file and two loopback requests, which take
            // milliseconds.
            EXPECT_LT(Clock::now() - started, settings.bootstrapTimeout + 1'700ms);
        }
        EXPECT_EQ(asked, c.asks);
    }
}

// A stop while IANA's file is on its way leaves the asking to the next lookup; once the file
// came, no lookup asks again.
TEST(RdapBootstrapTest, AStopWhileIanaIsAskedLeavesTheAskingToTheNextLookup) {
    test::LoopbackRdapRegistry registry("test");
    test::LoopbackRdapServer& server = registry.Server();
    std::atomic<int> asks{0};
    // Holds only the first request for /dns.json. Returning Unhandled lets the normal routes serve
    // every request afterwards.
    server.Routes().set_pre_routing_handler([&](const httplib::Request& req, httplib::Response&) {
        if (req.path == "/dns.json" && ++asks == 1) {
            server.Hold();
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.Routes().Get("/rdap/domain/a.test", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"objectClassName":"domain","ldhName":"a.test"})",
                        "application/rdap+json");
    });
    server.Start();
    RdapClient client(registry.Settings());
    // Waits until the server really holds the request, so the stop lands while the file is in
    // transit.
    std::thread stopper([&] {
        while (server.Held() == 0) {
            std::this_thread::sleep_for(1ms);
        }
        client.Stop();
    });
    try {
        client.QueryRdap("a.test");
        ADD_FAILURE() << "the lookup ran on";
    } catch (const RdapError& error) {
        EXPECT_EQ(error.Kind(), RdapFailure::Stopped) << error.what();
    }
    stopper.join();
    // Released only after the stop has been seen, so the held request cannot complete the stopped
    // lookup.
    server.Release();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(client.QueryRdap("a.test").registry.url, server.Origin() + "/rdap/domain/a.test");
    }
    // One request from the stopped lookup and one from the next, and none from the lookup after
    // that.
    EXPECT_EQ(asks, 2);
}

// RFC 3339 as RFC 9224 asks for it: any offset, any fraction, either case of "T" and "Z".
TEST(RdapBootstrapTest, PublicationTimesCompareAsInstantsWhateverTheirOffset) {
    const auto parse = [](const std::string& publication) {
        return RdapBootstrap::Parse(R"({"publication":")" + publication +
                                    R"(","services":[[["a"],["https://a/"]]]})");
    };
    struct Case {
        const char* later;
        const char* earlier;
    };
    for (const Case& c : {
             // 10:00 at +02:00 is 08:00 UTC, one second after 07:59:59Z. 02:00 at -05:30 is 07:30
             // UTC, a millisecond after the other. The lower-case "t" and "z" carry a nanosecond
             // fraction. Offsets of +01:00 and +14:00 move an instant into the previous day and
             // year. The last case crosses a month end in a year that is not a leap year.
             Case{"2026-07-23T10:00:00+02:00", "2026-07-23T07:59:59Z"},
             Case{"2026-07-23T02:00:00-05:30", "2026-07-23T07:29:59.999Z"},
             Case{"2026-07-23t07:30:00.000000001z", "2026-07-23T02:00:00-05:30"},
             Case{"2026-07-23T00:30:00+01:00", "2026-07-22T23:29:59Z"},
             Case{"2027-01-01T00:00:00+14:00", "2026-12-31T09:59:59Z"},
             Case{"2026-03-01T00:00:00Z", "2026-02-28T23:59:59.5Z"},
         }) {
        SCOPED_TRACE(std::string(c.later) + " after " + c.earlier);
        const auto later = parse(c.later);
        const auto earlier = parse(c.earlier);
        ASSERT_TRUE(later.has_value());
        ASSERT_TRUE(earlier.has_value());
        EXPECT_TRUE(later->NewerThan(*earlier));
        EXPECT_FALSE(earlier->NewerThan(*later));
    }
    // These are equal instants, and equal is not newer.
    EXPECT_FALSE(parse("2026-07-23T10:00:00+02:00")->NewerThan(*parse("2026-07-23T08:00:00Z")));
    // Refused: no offset; a space for "T"; an offset without a colon; an offset of hours only;
    // month 13; hour 24; a dot with no digits; a trailing space; a two-digit year.
    for (const char* refused :
         {"2026-07-23T02:00:03", "2026-07-23 02:00:03Z", "2026-07-23T02:00:03+0200",
          "2026-07-23T02:00:03+02", "2026-13-01T00:00:00Z", "2026-07-23T24:00:00Z",
          "2026-07-23T02:00:03.Z", "2026-07-23T02:00:03Z ", "26-07-23T02:00:03Z"}) {
        EXPECT_FALSE(parse(refused).has_value()) << refused;
    }
}

// Whitespace and a final dot are trimmed and letters lowered. Non-ASCII input is converted to
// A-labels. An all-digit name such as "3.141" is kept as it is.
TEST(RdapNameTest, NamesBecomeLowerCaseALabels) {
    const std::pair<const char*, const char*> cases[] = {
        {" \t Example.COM. \r\n", "example.com"},
        {"m\xC3\xBCnchen.de", "xn--mnchen-3ya.de"},
        {"fa\xC3\x9F.de", "xn--fa-hia.de"},
        {"XN--MNCHEN-3YA.DE", "xn--mnchen-3ya.de"},
        {"\xE4\xB8\xAD\xE5\x9B\xBD.cn", "xn--fiqs8s.cn"},
        {"Ab-C--D.IO", "ab-c--d.io"},
        {"3.141", "3.141"},
    };
    for (const auto& [typed, expected] : cases) {
        EXPECT_EQ(RdapQueryName(typed), expected) << typed;
    }
}

TEST(RdapNameTest, NamesThatCannotBeConvertedAreRefusedBeforeAnyRequest) {
    // Empty labels, spaces, slashes, question marks, invalid UTF-8, a doubled final dot and
    // underscores are refused before any request.
    for (const char* typed : {"", "   ", ".", "a..b", ".a", "exa mple.com", "a/b.com", "a?b.com",
                              "\xFF.com", "x.com..", "under_score.com",
                              // ASCII that only IDNA's own checks refuse
                              "ab--cd.io", "ab--.io", "xn--zz.de", "XN--ZZ.de", "a.xn--.de"}) {
        try {
            RdapQueryName(typed);
            ADD_FAILURE() << "accepted " << typed;
        } catch (const RdapError& error) {
            EXPECT_EQ(error.Kind(), RdapFailure::InvalidName) << typed;
            // Even when the typed name holds control bytes, the message may carry no byte below
            // 0x20 and no DEL.
            for (const char c : std::string(error.what())) {
                EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 &&
                            static_cast<unsigned char>(c) != 0x7F)
                    << error.what();
            }
        }
    }
}

// "domain/" is joined with exactly one slash, whether or not the base URL ends in one.
TEST(RdapNameTest, DomainUrlsGetTheMissingSlash) {
    EXPECT_EQ(RdapDomainUrl("https://r.example/rdap", "a.org"),
              "https://r.example/rdap/domain/a.org");
    EXPECT_EQ(RdapDomainUrl("https://r.example/rdap/", "a.org"),
              "https://r.example/rdap/domain/a.org");
}

}  // namespace
}  // namespace quenbrook
