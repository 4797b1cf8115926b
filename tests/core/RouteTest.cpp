/*
 * Runs the registry button's lookup from start to finish against loopback servers, using the
 * fixture's settings, servers and Press helper. A table-driven test checks three things for each
 * TLD: which way it goes (RDAP from the bootstrap or extra table, or WHOIS through IANA's referral
 * or the built-in map), the exact bytes each server received, and the text shown. Later tests
 * cover a registry WHOIS that closes, goes silent or keeps dripping, and an IANA answer held open
 * part way. The last test drives DomainRoute on its own thread and stops it while the registrar
 * hop is held.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeInMemoryStorage.h"
#include "InlineRunner.h"
#include "LoopbackHosts.h"
#include "LoopbackRdapServer.h"
#include "LoopbackWhoisServer.h"
#include "ReferralWorld.h"
#include "TempDir.h"
#include "TestCertificates.h"
#include "lookup/Lookup.h"
#include "number/FieldQuery.h"
#include "rdap/RdapUrl.h"
#include "result/ResultText.h"
#include "route/DomainRoute.h"
#include "route/LookupSettings.h"
#include "route/ProductLookup.h"
#include "route/RdapFailurePrefix.h"

namespace quenbrook {
namespace {

using test::Behaviour;

// The registry button's whole route for one press at a time, through the front: a fake IANA
// bootstrap that lists .com and a brand gTLD on one loopback RDAP server and .org on a refused
// port, the built-in extra table replaced by one that sends .de to the same server, and fake
// whois.iana.org and registry WHOIS servers behind every host the rows name.
class RouteTest : public ::testing::Test {
protected:
    // Routes are all registered before rdap_.Start(), and the CA file is written first so that
    // every later Settings() can point caFile at a file that already exists.
    RouteTest() {
        // The temporary ofstream is destroyed at the end of this statement, so the PEM is flushed
        // and closed before any lookup opens it.
        std::ofstream(dir_.File("ca.pem")) << certificates_.CaPem();
        // The bootstrap places com, the brand label and net on this server, and org on the refused
        // port. A .org RDAP request therefore fails to connect, and the "RDAP refused" row falls
        // back to the registry's WHOIS.
        rdap_.Routes().Get("/dns.json", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(R"({"publication":"2030-01-01T00:00:00Z","services":[)"
                            R"([["com","quenbrook"],[")" +
                                rdap_.Origin() + R"(/rdap/"]],[["net"],[")" + rdap_.Origin() +
                                R"(/rdap/"]],[["org"],["https://127.0.0.1:)" +
                                std::to_string(refused_) + R"(/rdap/"]]]})",
                            "application/json");
        });
        // The path is recorded before any branch, so a 404 still counts as a request the press
        // made.
        rdap_.Routes().Get(
            R"(/rdap/domain/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
                {
                    // Handlers run on the server's threads while the test reads the list through
                    // TakeRdapPaths, so both sides take mutex_.
                    const std::lock_guard lock(mutex_);
                    rdapPaths_.push_back(req.path);
                }
                // The capture holds the name as it arrived. "Example.Quenbrook" is expected as
                // "/rdap/domain/example.quenbrook", so the lookup lowercases the name before it
                // sends it.
                const std::string name = req.matches[1];
                // A bare 404 with no body. The missing.net row is expected to fall back to WHOIS;
                // missing.quenbrook, with no WHOIS server, is expected to end Failed with the 404
                // as the answer.
                if (name.starts_with("missing.")) {
                    res.status = 404;
                    return;
                }
                // A registry that links to the registrar's record, which never comes.
                const std::string links =
                    name.starts_with("linked.")
                        ? R"(,"links":[{"rel":"related","type":"application/rdap+json","href":")" +
                              rdap_.Origin() + "/registrar/" + name + R"("}])"
                        : "";
                // The RDAP rows compare only the first line of the result, so this minimal body
                // only has to parse as a domain object.
                res.set_content(
                    R"({"objectClassName":"domain","ldhName":")" + name + R"(")" + links + "}",
                    "application/rdap+json");
            });
        // Hold() keeps the registrar request open without answering, and Held() counts it. The
        // stop test waits on that count and frees the request with Release().
        rdap_.Routes().Get(R"(/registrar/(.*))",
                           [this](const httplib::Request&, httplib::Response&) { rdap_.Hold(); });
        rdap_.Start();
    }

    // With ianaDown, the IANA WHOIS server is replaced by a refused port, so the press can only
    // name a server from the built-in map.
    LookupSettings Settings(bool ianaDown = false) const {
        LookupSettings settings;
        settings.registry.bootstrapUrl = rdap_.Origin() + "/dns.json";
        settings.registry.caFile = dir_.File("ca.pem");
        // This replaces the built-in extra table, so .de reaches RDAP only through this one-entry
        // JSON object.
        settings.registry.extraServers = R"({"de": ")" + rdap_.Origin() + R"(/rdap/"})";
        settings.registry.connectTimeout = std::chrono::milliseconds(2'000);
        // The registry's answers link to its own registrar records on this server.
        settings.registry.permittedHops = {"127.0.0.1:" + std::to_string(UrlPort(rdap_.Origin()))};
        settings.registryWhois =
            ianaDown ? world_.Settings(test::RefusedPort()) : world_.Settings();
        test::LoopbackHosts::AddTo(settings.registryWhois,
                                   {"whois.nic.io", "whois.registry.co", "whois.nic.ch",
                                    "whois.pir.org", "whois.nic.quenbrook"});
        return settings;
    }

    // What one press through the front left: the text, each outcome, and each host the strip
    // named, in turn.
    struct Pressed {
        std::string text;
        std::vector<LookupOutcome> ends;
        std::vector<std::string> hosts;
    };

    // Each call builds fresh Settings, so a row's ianaDown choice does not leak into the next row.
    Pressed Press(const std::string& typed, bool ianaDown = false) const {
        return Press(typed, Settings(ianaDown));
    }

    // Every press gets new storage, a new result and a new runner, so text and handlers never
    // carry over between rows. The text is read as soon as Start returns.
    Pressed Press(const std::string& typed, const LookupSettings& settings) const {
        test::FakeInMemoryStorage storage;
        ResultText result(storage, [] {});
        test::InlineRunner runner;
        ProductLookup lookup(settings, result, runner);
        Pressed pressed;
        lookup.SetOutcomeHandler([&pressed](LookupOutcome end) { pressed.ends.push_back(end); });
        lookup.SetProgressHandler([&pressed](const LookupProgress& progress) {
            // Consecutive reports for the same host collapse into one entry. For example, reports
            // for whois.iana.org, whois.iana.org and whois.nic.io give {whois.iana.org,
            // whois.nic.io}.
            if (pressed.hosts.empty() || pressed.hosts.back() != progress.host) {
                pressed.hosts.push_back(progress.host);
            }
        });
        // The way is Registry, the middle field is left empty, and the typed text is passed
        // through unchanged.
        lookup.Start({LookupWay::Registry, {}, typed});
        pressed.text = result.Text();
        return pressed;
    }

    // Swapping in an empty vector hands back only the paths since the last call, so each row sees
    // just its own RDAP requests.
    std::vector<std::string> TakeRdapPaths() {
        const std::lock_guard lock(mutex_);
        return std::exchange(rdapPaths_, {});
    }

    // Members are built in declaration order. certificates_ must come before rdap_, which takes
    // &certificates_.Loopback().
    test::TestCertificates certificates_;
    test::TempDir dir_;
    test::LoopbackRdapServer rdap_{&certificates_.Loopback()};
    // Picked once per fixture. The .org entry in the bootstrap and this value name the same
    // refused port.
    std::uint16_t refused_ = test::RefusedPort();
    test::ReferralWorld world_;
    // Guards rdapPaths_, which server handler threads and the test thread both touch.
    std::mutex mutex_;
    std::vector<std::string> rdapPaths_;
};

// Rows are aggregate-initialised in field order. ianaDown and end keep their defaults unless a row
// spells them out.
struct RouteRow {
    const char* label;
    const char* typed;
    // What whois.iana.org answers for the TLD (nothing asked when empty and no query expected).
    std::string iana;
    std::string registryAnswer;
    bool ianaDown = false;
    // The bytes on the wire; empty for a hop the press must not make.
    std::string rdapPath;
    std::string ianaQuery;
    std::string registryQuery;
    // The whole result text, or for an RDAP answer its first line; a "*" stands for the rest of
    // a line whose words come from the network library.
    std::string text;
    // Every press is expected to report exactly one outcome, and this is it.
    LookupOutcome end = LookupOutcome::Answered;
};

// For example, Instead("x") gives kRdapFailurePrefix + "x; the registry's WHOIS server was asked
// instead.\r\n", one CRLF-terminated line placed before the WHOIS text.
std::string Instead(const std::string& why) {
    return std::string(kRdapFailurePrefix) + why +
           "; the registry's WHOIS server was asked instead.\r\n";
}

// NoRdapFor("io") ends in "no RDAP service is published for .io; the registry's WHOIS server was
// asked instead.\r\n".
std::string NoRdapFor(const std::string& tld) {
    return Instead("no RDAP service is published for ." + tld);
}

// This is the first line of every referral row, naming the server that IANA's record gave.
std::string FromIana(const std::string& host) {
    return "WHOIS server: " + host + " (named by whois.iana.org)\r\n";
}

TEST_F(RouteTest, EachTldGoesTheWayItsRegistryPublishes) {
    const std::string jp =
        "[Domain Name]  EXAMPLE.JP\n[\xe7\x99\xbb\xe9\x8c\xb2\xe8\x80\x85\xe5\x90\x8d]  "
        "Caf\xc3\xa9 K.K.\n";
    const std::string rf = "domain: XN--E1AFMKFD.XN--P1AI\norg: \xd0\x9f\xd1\x80\xd0\xb8\n";
    const std::string latin1 =
        "Domain: example.es\nTitular: Espa\xf1"
        "a\n";
    // RDAP rows expect only this first line, the request URL, followed by the lowercased name.
    const std::string origin = "RDAP URL: " + rdap_.Origin() + "/rdap/domain/";
    // In the WHOIS rows, each expected answer has its \n line ends turned into \r\n. The IDN row
    // is typed in Unicode, but its queries go out in xn-- form both to IANA and to the registry.
    const std::vector<RouteRow> rows{
        {"gTLD in IANA's RDAP file", "example.com", "", "", false, "/rdap/domain/example.com", "",
         "", origin + "example.com"},
        {"brand gTLD in IANA's RDAP file", "Example.Quenbrook", "", "", false,
         "/rdap/domain/example.quenbrook", "", "", origin + "example.quenbrook"},
        {"ccTLD in the extra RDAP table", "example.de", "", "", false, "/rdap/domain/example.de",
         "", "", origin + "example.de"},
        {".io by IANA's referral", "example.io", test::IanaRecordFor("io", "whois.nic.io"),
         "Domain Name: example.io\n", false, "", "io\r\n", "example.io\r\n",
         FromIana("whois.nic.io") + NoRdapFor("io") + "Domain Name: example.io\r\n"},
        {".co by IANA's referral", "example.co", test::IanaRecordFor("co", "whois.registry.co"),
         "Domain: example.co\r\n", false, "", "co\r\n", "example.co\r\n",
         FromIana("whois.registry.co") + NoRdapFor("co") + "Domain: example.co\r\n"},
        {".eu by IANA's referral", "example.eu", test::IanaRecordFor("eu", "whois.eu"),
         "Domain: example.eu\n", false, "", "eu\r\n", "example.eu\r\n",
         FromIana("whois.eu") + NoRdapFor("eu") + "Domain: example.eu\r\n"},
        {".es answer in Latin-1 stays byte for byte", "example.es",
         test::IanaRecordFor("es", "whois.nic.es"), latin1, false, "", "es\r\n", "example.es\r\n",
         FromIana("whois.nic.es") + NoRdapFor("es") +
             "Domain: example.es\r\nTitular: Espa\xf1"
             "a\r\n"},
        {".jp in its own query form, UTF-8 shown readable", "example.jp",
         test::IanaRecordFor("jp", "whois.jprs.jp"), jp, false, "", "jp\r\n", "example.jp/e\r\n",
         FromIana("whois.jprs.jp") + NoRdapFor("jp") +
             "[Domain Name]  EXAMPLE.JP\r\n[\\u{767B}\\u{9332}\\u{8005}\\u{540D}]  Caf\xe9 "
             "K.K.\r\n"},
        {".cn by IANA's referral", "example.cn", test::IanaRecordFor("cn", "whois.cnnic.cn"),
         "Domain Name: example.cn\n", false, "", "cn\r\n", "example.cn\r\n",
         FromIana("whois.cnnic.cn") + NoRdapFor("cn") + "Domain Name: example.cn\r\n"},
        {".ch by IANA's referral", "example.ch", test::IanaRecordFor("ch", "whois.nic.ch"),
         "Domain name: example.ch\n", false, "", "ch\r\n", "example.ch\r\n",
         FromIana("whois.nic.ch") + NoRdapFor("ch") + "Domain name: example.ch\r\n"},
        {".uk by IANA's referral", "example.co.uk", test::IanaRecordFor("uk", "whois.nic.uk"),
         "Domain name: example.co.uk\n", false, "", "uk\r\n", "example.co.uk\r\n",
         FromIana("whois.nic.uk") + NoRdapFor("uk") + "Domain name: example.co.uk\r\n"},
        {"IDN ccTLD typed in Unicode",
         "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80.\xd1\x80\xd1\x84",
         test::IanaRecordFor("xn--p1ai", "whois.tcinet.ru"), rf, false, "", "xn--p1ai\r\n",
         "xn--e1afmkfd.xn--p1ai\r\n",
         FromIana("whois.tcinet.ru") + NoRdapFor("xn--p1ai") +
             "domain: XN--E1AFMKFD.XN--P1AI\r\norg: \\u{041F}\\u{0440}\\u{0438}\r\n"},
        {".gb: no service anywhere", "example.gb",
         test::IanaRecordFor("gb", "", "https://registry.example/gb"), "", false, "", "gb\r\n", "",
         "Neither an RDAP nor a WHOIS service is published for .gb.\r\n"
         "Registration information: https://registry.example/gb\r\n",
         LookupOutcome::Failed},
        {"IANA's WHOIS down: the built-in map names the server", "example.cn", "",
         "Domain Name: example.cn\n", true, "", "", "example.cn\r\n",
         "WHOIS server: whois.cnnic.cn (from the built-in copy of IANA's list: whois.iana.org "
         "could not be asked)\r\n" +
             NoRdapFor("cn") + "Domain Name: example.cn\r\n"},
        {"RDAP 404 from a registry that runs WHOIS", "missing.net",
         test::IanaRecordFor("net", "whois.verisign-grs.com"), "No match for \"MISSING.NET\".\n",
         false, "/rdap/domain/missing.net", "net\r\n", "missing.net\r\n",
         FromIana("whois.verisign-grs.com") +
             Instead("127.0.0.1 has no RDAP record of missing.net (404)") +
             "No match for \"MISSING.NET\".\r\n"},
        {"RDAP 404 from a registry with no WHOIS stays the answer", "missing.quenbrook", "", "",
         false, "/rdap/domain/missing.quenbrook", "", "",
         "Not registered: 127.0.0.1 has no record of missing.quenbrook; check what you typed.\r\n"
         "    RDAP: 127.0.0.1 has no RDAP record of missing.quenbrook (404).\r\n",
         LookupOutcome::Failed},
        {"RDAP refused: the registry's WHOIS answers", "example.org",
         test::IanaRecordFor("org", "whois.pir.org"), "Domain Name: example.org\n", false, "",
         "org\r\n", "example.org\r\n",
         FromIana("whois.pir.org") + Instead("Could not connect to 127.0.0.1: *") +
             "Domain Name: example.org\r\n"},
    };
    // Both fake servers get a new behaviour for each row. Any row whose iana field is empty still
    // needs a behaviour set, even though no IANA query is expected.
    for (const RouteRow& row : rows) {
        SCOPED_TRACE(row.label);
        world_.iana.SetBehaviour(Behaviour::Answer(row.iana));
        world_.registry.SetBehaviour(Behaviour::Answer(row.registryAnswer));
        // ReceivedQueries keeps growing across rows, so the counts taken here let the checks below
        // slice off only this row's queries.
        const std::size_t ianaBefore = world_.iana.ReceivedQueries().size();
        const std::size_t registryBefore = world_.registry.ReceivedQueries().size();

        const Pressed pressed = Press(row.typed, row.ianaDown);
        const std::string& text = pressed.text;

        // A '*' in the expected text marks library wording that the test cannot pin down.
        const std::size_t any = row.text.find('*');
        // RDAP rows are checked only up to the first CRLF.
        if (row.text.starts_with("RDAP URL: ")) {
            EXPECT_EQ(text.substr(0, text.find("\r\n")), row.text);
        } else if (any != std::string::npos) {
            // For example, pattern "ab*cd" against text "abXYZcd": any is 2, tail is "cd", and the
            // middle is substr(2, 7-2-2) = "XYZ". The text must be longer than the pattern, and
            // the middle may hold no newline, so the wildcard stays inside one line.
            const std::string tail = row.text.substr(any + 1);
            EXPECT_TRUE(text.starts_with(row.text.substr(0, any)) && text.ends_with(tail) &&
                        text.size() > row.text.size() &&
                        text.substr(any, text.size() - tail.size() - any).find('\n') ==
                            std::string::npos)
                << text;
        } else {
            EXPECT_EQ(text, row.text);
        }
        EXPECT_EQ(pressed.ends, std::vector<LookupOutcome>{row.end});
        const std::vector<std::string> paths = TakeRdapPaths();
        // An empty rdapPath means the press must not have touched the RDAP server at all.
        EXPECT_EQ(paths, row.rdapPath.empty() ? std::vector<std::string>{}
                                              : std::vector<std::string>{row.rdapPath});

        const auto ianaQueries = world_.iana.ReceivedQueries();
        const auto registryQueries = world_.registry.ReceivedQueries();
        // The queries are compared byte for byte, including the CRLF each one ends with.
        EXPECT_EQ(std::vector<std::string>(ianaQueries.begin() + ianaBefore, ianaQueries.end()),
                  row.ianaQuery.empty() ? std::vector<std::string>{}
                                        : std::vector<std::string>{row.ianaQuery});
        EXPECT_EQ(std::vector<std::string>(registryQueries.begin() + registryBefore,
                                           registryQueries.end()),
                  row.registryQuery.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{row.registryQuery});
        // Only when both WHOIS hops ran, the strip's second-to-last host must be IANA's, so IANA
        // was named just before the final registry host.
        if (!row.ianaQuery.empty() && !row.registryQuery.empty()) {
            // The strip names each hop as the press reaches it.
            ASSERT_GE(pressed.hosts.size(), 2U);
            EXPECT_EQ(pressed.hosts[pressed.hosts.size() - 2], "whois.iana.org");
        }
    }
}

// A WHOIS hop that fails says what happened in one sentence, then each step's own reason.
TEST_F(RouteTest, AFailedWhoisHopSaysWhyAfterTheRdapLine) {
    // The registry closes without sending anything, so the press fails. It gives a one-sentence
    // summary, then an indented RDAP line and an indented WHOIS line. Note that the RDAP reason
    // here is worded differently from the NoRdapFor line shown when an answer arrives.
    world_.iana.SetBehaviour(Behaviour::Answer(test::IanaRecordFor("io", "whois.nic.io")));
    world_.registry.SetBehaviour(Behaviour::CloseSilently());
    const Pressed pressed = Press("example.io");
    EXPECT_EQ(pressed.text,
              "Answer cut short: whois.nic.io closed the connection before its answer was "
              "complete; try again.\r\n"
              "    RDAP: IANA lists no RDAP service for .io; the WHOIS server list may still serve "
              "it.\r\n"
              "    WHOIS: whois.nic.io closed the connection without an answer.\r\n");
    EXPECT_EQ(pressed.ends, std::vector<LookupOutcome>{LookupOutcome::Failed});
}

// A registry answer that did not end with the server's close is shown with a line of the tool's
// own saying so, before the server's text; a stop ends the press as Stopped, a silence as an
// answer.
TEST_F(RouteTest, AnAnswerCutShortSaysSoBeforeItsText) {
    world_.iana.SetBehaviour(Behaviour::Answer(test::IanaRecordFor("io", "whois.nic.io")));
    // The registry sends one line and keeps the connection open. The press still ends Answered,
    // with a warning line placed before the text.
    world_.registry.SetBehaviour(Behaviour::HoldOpen("Domain Name: example.io\n"));
    const Pressed pressed = Press("example.io");
    EXPECT_EQ(pressed.text,
              FromIana("whois.nic.io") + NoRdapFor("io") +
                  "whois.nic.io fell silent before it closed: the answer ends where it did.\r\n"
                  "Domain Name: example.io\r\n");
    EXPECT_EQ(pressed.ends, std::vector<LookupOutcome>{LookupOutcome::Answered});
    // Frees the held connection only after the checks, so the server is not left blocking when the
    // fixture is torn down.
    world_.registry.Release();
}

// A registry answer still arriving when the hop's time ran out is kept, with a line of the
// tool's own saying so; the drip never falls silent, so only the hop's time ends it.
TEST_F(RouteTest, AnAnswerPastTheHopsTimeSaysSoBeforeItsText) {
    world_.iana.SetBehaviour(Behaviour::Answer(test::IanaRecordFor("io", "whois.nic.io")));
    // 10,000 filler bytes follow the real line, more than can arrive within the one-second hop
    // limit set below.
    world_.registry.SetBehaviour(Behaviour::Dripped(
        "Domain Name: example.io\n" + std::string(10'000, 'x'), std::chrono::milliseconds(20)));
    LookupSettings settings = Settings();
    // totalTimeout caps the whole registry hop. The cut-off answer is kept and ends Answered, not
    // Failed.
    settings.registryWhois.registryHop.totalTimeout = std::chrono::milliseconds(1'000);
    const Pressed pressed = Press("example.io", settings);
    const std::string head =
        FromIana("whois.nic.io") + NoRdapFor("io") +
        "whois.nic.io was still sending when the hop's time ran out: the answer ends where it "
        "did.\r\nDomain Name: example.io\r\n";
    EXPECT_TRUE(pressed.text.starts_with(head)) << pressed.text;
    // Fewer than all 10,000 filler bytes may appear, which proves the text stopped at the time
    // limit.
    EXPECT_LT(pressed.text.size(), head.size() + 10'000);
    EXPECT_EQ(pressed.ends, std::vector<LookupOutcome>{LookupOutcome::Answered});
}

// IANA's answer cut short decides nothing: the built-in copy of its list names the server, and
// where it names none the press says what happened to IANA's answer, not that nothing is
// published.
TEST_F(RouteTest, AnIanaAnswerCutShortNamesNoServer) {
    // The held IANA answer stops part way, and its refer line names a server other than
    // whois.cnnic.cn. The .cn row expecting whois.cnnic.cn shows that a referral inside a partial
    // answer is not used.
    const std::string cut = "domain:       CN\n\nrefer:        whois.nic.tr";
    struct Row {
        const char* typed;
        std::string text;
        LookupOutcome end;
    };
    // .cn has an entry in the built-in copy, so it is still answered. .gb has none, so it fails
    // with the reason IANA's answer was unusable.
    const std::vector<Row> rows = {
        {"example.cn",
         "WHOIS server: whois.cnnic.cn (from the built-in copy of IANA's list: whois.iana.org's "
         "answer came only in part)\r\n" +
             NoRdapFor("cn") + "Domain Name: example.cn\r\n",
         LookupOutcome::Answered},
        {"example.gb",
         "Lookup failed: IANA's WHOIS server whois.iana.org gave no usable answer; try again "
         "later.\r\n"
         "    RDAP: IANA lists no RDAP service for .gb; the WHOIS server list may still serve "
         "it.\r\n"
         "    WHOIS: whois.iana.org's answer for .gb came only in part (it fell silent before it "
         "closed), and the built-in lists name no WHOIS server for .gb.\r\n",
         LookupOutcome::Failed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.typed);
        // IANA's behaviour is reset for each row. The held connection is released only once, after
        // both rows.
        world_.iana.SetBehaviour(Behaviour::HoldOpen(cut));
        world_.registry.SetBehaviour(Behaviour::Answer("Domain Name: example.cn\n"));
        const Pressed pressed = Press(row.typed);
        EXPECT_EQ(pressed.text, row.text);
        EXPECT_EQ(pressed.ends, std::vector<LookupOutcome>{row.end});
    }
    world_.iana.Release();
}

// A stop while the registrar's server holds the request keeps the registry's record, and the
// registrar's line says the hop was stopped; the lookup ends as stopped.
TEST_F(RouteTest, AStopWhileTheRegistrarIsAskedKeepsTheRegistrysRecord) {
    // Calls DomainRoute directly on an async thread, so the test can stop it while the registrar
    // request sits held on the server.
    const LookupSettings settings = Settings();
    DomainRoute route(settings.registry, settings.registryWhois);
    StopFlag stop;
    auto asked =
        std::async(std::launch::async, [&] { return route.Ask(ReadField("linked.com"), stop); });
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls for up to five seconds until the linked.com registrar request reaches the server and
    // is held there.
    while (rdap_.Held() == 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_EQ(rdap_.Held(), 1U);
    // The flag is raised first, then route.Stop() is called, while the registrar request is still
    // open.
    stop.Request();
    route.Stop();
    // A bounded wait, so a route that ignores the stop fails the test instead of hanging it.
    ASSERT_EQ(asked.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    const Outcome outcome = asked.get();
    EXPECT_EQ(outcome.end, LookupOutcome::Stopped);
    EXPECT_TRUE(outcome.failureLines.empty());
    const std::string registrar = rdap_.Origin() + "/registrar/linked.com";
    // Only the first answer.shown bytes of the normalised answer are compared. They must hold the
    // registry's record followed by a registrar line saying the lookup was stopped.
    EXPECT_EQ(outcome.answer.normalised.substr(0, outcome.answer.shown),
              "RDAP URL: " + rdap_.Origin() +
                  "/rdap/domain/linked.com\r\nDomain Name: linked.com\r\n\r\nRegistrar's record: "
                  "not available from " +
                  registrar + ": The lookup was stopped before the registrar answered.\r\n");
    rdap_.Release();
}

}  // namespace
}  // namespace quenbrook
