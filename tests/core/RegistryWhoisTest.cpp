/*
 * Tests a lookup that asks a fake whois.iana.org over loopback which registry WHOIS server serves
 * a TLD, then asks that registry. Each test builds a ReferralWorld whose fake iana and registry
 * servers take a Behaviour per row, and calls Query through Ask. It then checks the answer text or
 * the failure kind, the message, the timing, and the query lines each fake received. Progress
 * collects reports from the lookup's thread so that another thread can wait for a phase before
 * calling Stop. Where rows share one world, the fakes' Accepted counts add up across the rows.
 */
#include "referral/RegistryWhois.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "FoundBusy.h"
#include "LoopbackWhoisServer.h"
#include "ReferralWorld.h"
#include "RegistryWhoisAnswerText.h"
#include "TestBytes.h"
#include "referral/RegistryWhoisError.h"
#include "referral/RegistryWhoisText.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using test::Behaviour;
using test::IanaRecordFor;
using test::LoopbackWhoisServer;
using World = test::ReferralWorld;
using Clock = std::chrono::steady_clock;

// How soon a stopped hop must end, in every build: the wake-up and the unwinding take about a
// millisecond uninstrumented, and the bound leaves a loaded machine a hundred times that.
constexpr auto kPrompt = 100ms;
// Sizes answers around the 4 MiB a registry may send, so rows can sit just at or just past the
// cap.
constexpr std::size_t kMiB = 1024 * 1024;

// Collects what the lookup reports, from its thread, for another to wait on.
class Progress {
public:
    // The lambda captures this, so the Progress must outlive every lookup that may still report.
    // Each report is appended under the lock and then all waiters are woken.
    RegistryWhois::ProgressHandler Handler() {
        return [this](const LookupProgress& progress) {
            const std::lock_guard lock(mutex_);
            reports_.push_back(progress);
            changed_.notify_all();
        };
    }
    // Returns true once any report so far matches both phase and host, and false after 5 s without
    // one. The predicate is checked before the first wait, so a report that came before the call
    // still counts.
    bool WaitFor(LookupPhase phase, const std::string& host) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 5s, [&] {
            for (const LookupProgress& report : reports_) {
                if (report.phase == phase && report.host == host) {
                    return true;
                }
            }
            return false;
        });
    }
    // Hands back a copy taken under the lock, so the caller can read it while the lookup thread
    // keeps appending.
    std::vector<LookupProgress> Reports() const {
        const std::lock_guard lock(mutex_);
        return reports_;
    }

private:
    // Mutable so that the const Reports can still lock it.
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<LookupProgress> reports_;
};

// Ask sets either answer or failure; message and registrationUrl are only filled with a failure.
// ended is taken after Query returns or throws, for the timing checks.
struct Outcome {
    std::optional<RegistryWhoisAnswer> answer;
    std::optional<RegistryWhoisFailure> failure;
    std::string message;
    std::string registrationUrl;
    Clock::time_point ended;
};

// Turns a thrown RegistryWhoisError into fields so rows can compare failures like answers; any
// other exception passes through. With stop left null, no owner flag is passed.
Outcome Ask(RegistryWhois& client, const std::string& domain, const StopFlag* stop = nullptr) {
    Outcome outcome;
    try {
        outcome.answer = client.Query(domain, stop);
    } catch (const RegistryWhoisError& error) {
        outcome.failure = error.Kind();
        outcome.message = error.what();
        outcome.registrationUrl = error.RegistrationUrl();
    }
    outcome.ended = Clock::now();
    return outcome;
}

struct RouteRow {
    const char* domain;
    // What the fake IANA answers; empty: the row must not ask IANA at all.
    std::string ianaAnswer;
    // The bytes the fake registry sends; empty where the row expects the registry not to be asked.
    std::string registryAnswer;
    // The outcome: the text shown, or the failure and the registry's web address.
    std::string text;
    // When set, the row expects this failure and text is not checked.
    std::optional<RegistryWhoisFailure> failure;
    std::string registrationUrl;
    // The queries on the wire, without their CR LF; empty: that server is not asked.
    std::string ianaQuery;
    std::string registryQuery;
};

// The rows share one client and one world, so ianaAsked and registryAsked count the connections
// expected so far and are compared with the fakes' running totals. Example: the .br.com row skips
// IANA, leaving ianaAsked at 8 while registryAsked becomes 9. The .gb row then moves ianaAsked to
// 9 and leaves registryAsked alone. The Example.DE row also shows the name lowercased before
// either query line.
TEST(RegistryWhoisTest, RouteTableAgainstLoopbackIanaAndRegistries) {
    const std::string jp =
        "[\xE3\x83\x89\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xB3\xE5\x90\x8D] example.jp\r\n";
    // The es row below is not valid UTF-8 and expects its bytes unchanged; this one expects the
    // rendering its text shows.
    const std::string cn = "Registrant: \xE4\xB8\xAD\xE5\x9B\xBD Caf\xC3\xA9\n";
    const std::vector<RouteRow> rows = {
        {"example.com",
         IanaRecordFor("COM", "whois.verisign-grs.com"),
         "Domain Name: EXAMPLE.COM\n",
         "WHOIS server: whois.verisign-grs.com (named by whois.iana.org)\r\nDomain Name: "
         "EXAMPLE.COM\n",
         {},
         {},
         "com",
         "example.com"},
        {"Example.DE",
         IanaRecordFor("DE", "whois.denic.de"),
         "Domain: example.de\n",
         "WHOIS server: whois.denic.de (named by whois.iana.org)\r\nDomain: example.de\n",
         {},
         {},
         "de",
         "-T dn example.de"},
        {"example.jp",
         IanaRecordFor("JP", "whois.jprs.jp"),
         jp,
         "WHOIS server: whois.jprs.jp (named by whois.iana.org)\r\n[\\u{30C9}\\u{30E1}\\u{30A4}"
         "\\u{30F3}\\u{540D}] example.jp\r\n",
         {},
         {},
         "jp",
         "example.jp/e"},
        {"example.cn",
         IanaRecordFor("CN", "whois.cnnic.cn"),
         cn,
         "WHOIS server: whois.cnnic.cn (named by whois.iana.org)\r\nRegistrant: \\u{4E2D}\\u{56FD} "
         "Caf\xE9\n",
         {},
         {},
         "cn",
         "example.cn"},
        {"example.eu",
         IanaRecordFor("EU", "whois.eu"),
         "Domain: example.eu\n",
         "WHOIS server: whois.eu (named by whois.iana.org)\r\nDomain: example.eu\n",
         {},
         {},
         "eu",
         "example.eu"},
        {"example.es",
         IanaRecordFor("ES", "whois.nic.es"),
         "Latin-1: Espa\xF1"
         "a\n",
         "WHOIS server: whois.nic.es (named by whois.iana.org)\r\nLatin-1: Espa\xF1"
         "a\n",
         {},
         {},
         "es",
         "example.es"},
        {"example.xn--p1ai",
         IanaRecordFor("XN--P1AI", "whois.tcinet.ru"),
         "domain: X\n",
         "WHOIS server: whois.tcinet.ru (named by whois.iana.org)\r\ndomain: X\n",
         {},
         {},
         "xn--p1ai",
         "example.xn--p1ai"},
        // IANA names none for .uk; the registry's server is in the built-in list.
        {"example.co.uk",
         IanaRecordFor("UK", ""),
         "Domain name: example.co.uk\n",
         "WHOIS server: whois.nic.uk (from the built-in list of registry servers)\r\nDomain "
         "name: example.co.uk\n",
         {},
         {},
         "uk",
         "example.co.uk"},
        // A zone below the TLD with a registry of its own goes there without IANA.
        {"example.br.com",
         "",
         "Domain Name: example.br.com\n",
         "WHOIS server: whois.centralnic.com (from the built-in list of registry servers)\r\n"
         "Domain Name: example.br.com\n",
         {},
         {},
         "",
         "example.br.com"},
        {"example.gb", IanaRecordFor("GB", "", "http://www.nic.gb/\r"), "", "",
         RegistryWhoisFailure::NoService, "http://www.nic.gb/", "gb", ""},
        {"example.abbvie", IanaRecordFor("ABBVIE", ""), "", "", RegistryWhoisFailure::NoService, "",
         "abbvie", ""},
    };
    // One client serves every row, so nothing may carry over between lookups except the servers'
    // counts.
    World world;
    RegistryWhois client(world.Settings());
    std::size_t ianaAsked = 0;
    std::size_t registryAsked = 0;
    for (const RouteRow& row : rows) {
        SCOPED_TRACE(row.domain);
        // An empty ianaAnswer still sets a behaviour; the row then expects no IANA connection at
        // all.
        world.iana.SetBehaviour(Behaviour::Answer(row.ianaAnswer));
        world.registry.SetBehaviour(Behaviour::Answer(row.registryAnswer));
        const Outcome outcome = Ask(client, row.domain);
        if (row.failure) {
            EXPECT_EQ(outcome.failure, row.failure) << outcome.message;
            EXPECT_EQ(outcome.registrationUrl, row.registrationUrl);
        } else {
            ASSERT_TRUE(outcome.answer) << outcome.message;
            EXPECT_EQ(test::RegistryWhoisText(*outcome.answer), row.text);
        }
        // A row that expects a query raises the running count first, then waits up to 5 s for the
        // fake to record it. back() is then this row's query.
        if (!row.ianaQuery.empty()) {
            ASSERT_TRUE(world.iana.WaitForQueries(++ianaAsked, 5s));
            EXPECT_EQ(world.iana.ReceivedQueries().back(), row.ianaQuery + "\r\n");
        }
        // Checked even when the row asks nothing, so a stray connection shows as a count one too
        // high.
        EXPECT_EQ(world.iana.Accepted(), ianaAsked);
        if (!row.registryQuery.empty()) {
            ASSERT_TRUE(world.registry.WaitForQueries(++registryAsked, 5s));
            EXPECT_EQ(world.registry.ReceivedQueries().back(), row.registryQuery + "\r\n");
        }
        // The same running check for the registry: rows that fail before the registry hop leave
        // registryAsked unchanged.
        EXPECT_EQ(world.registry.Accepted(), registryAsked);
    }
}

// Runs of reports with the same phase and host collapse to their first, so byte counts are those
// of each hop's first Receiving report. 19 is the length of "Domain: example.de\n".
TEST(RegistryWhoisTest, StripNamesEachHopAsItHappens) {
    World world;
    world.iana.SetBehaviour(Behaviour::Answer(IanaRecordFor("DE", "whois.denic.de")));
    world.registry.SetBehaviour(Behaviour::Answer("Domain: example.de\n"));
    RegistryWhois client(world.Settings());
    Progress progress;
    client.SetProgressHandler(progress.Handler());
    ASSERT_TRUE(Ask(client, "example.de").answer);
    std::vector<LookupProgress> seen;
    for (const LookupProgress& report : progress.Reports()) {
        if (seen.empty() || seen.back().phase != report.phase || seen.back().host != report.host) {
            seen.push_back(report);
        }
    }
    const std::vector<LookupProgress> expected = {
        {LookupPhase::Connecting, "whois.iana.org", 0},
        {LookupPhase::Asking, "whois.iana.org", 0},
        {LookupPhase::Receiving, "whois.iana.org", IanaRecordFor("DE", "whois.denic.de").size()},
        {LookupPhase::Connecting, "whois.denic.de", 0},
        {LookupPhase::Asking, "whois.denic.de", 0},
        {LookupPhase::Receiving, "whois.denic.de", 19},
    };
    // The loopback address never shows; Resolving comes first for each hop.
    ASSERT_EQ(seen.size(), expected.size() + 2);
    // The two Resolving reports sit at index 0 and index 4, before each hop's Connecting.
    EXPECT_EQ(seen[0].phase, LookupPhase::Resolving);
    EXPECT_EQ(seen[0].host, "whois.iana.org");
    EXPECT_EQ(seen[4].phase, LookupPhase::Resolving);
    // Index 4 is erased before index 0, so the first erase does not shift the second.
    seen.erase(seen.begin() + 4);
    seen.erase(seen.begin());
    EXPECT_EQ(seen, expected);
}

// Whatever keeps IANA from giving its record, the built-in copy of its map names the server.
TEST(RegistryWhoisTest, IanaUnreachableOrUnusableLeavesTheBuiltInMap) {
    World world;
    const std::uint16_t refused = test::RefusedPort();
    test::UnansweredListener unanswered;
    // A row with a port passes it to Settings; the other rows only change the fake IANA's
    // behaviour.
    struct Row {
        const char* name;
        Behaviour iana;
        std::optional<std::uint16_t> port;
    };
    const std::vector<Row> rows = {
        {"refusing", Behaviour::Answer("unused"), refused},
        {"connect never completes", Behaviour::Answer("unused"), unanswered.Port()},
        {"silent", Behaviour::HoldOpen(), std::nullopt},
        {"resets", Behaviour::ResetBeforeData(), std::nullopt},
        {"closes without a word", Behaviour::CloseSilently(), std::nullopt},
        {"garbage, no record", Behaviour::Answer("\x01\xFFrefer: whois.evil.test\n\0"),
         std::nullopt},
    };
    // A fresh client per row, since the settings differ from row to row.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.iana.SetBehaviour(row.iana);
        world.registry.SetBehaviour(Behaviour::Answer("Domain: example.de\n"));
        RegistryWhois client(world.Settings(row.port));
        const Outcome outcome = Ask(client, "example.de");
        ASSERT_TRUE(outcome.answer) << outcome.message;
        // Every row expects the same source line, naming the built-in copy and saying IANA could
        // not be asked. In the garbage row, the refer line among the control bytes is not followed
        // either.
        EXPECT_EQ(WhoisSourceLine(*outcome.answer),
                  "WHOIS server: whois.denic.de (from the built-in copy of IANA's list: "
                  "whois.iana.org could not be asked)");
        EXPECT_EQ(outcome.answer->bytes, "Domain: example.de\n");
    }
    // IANA unreachable and the map naming none: no service, and no address to give.
    world.iana.SetBehaviour(Behaviour::ResetBeforeData());
    // The .gb row of the route table expects NoService too, but with an address; here IANA gives
    // no answer, so there is none.
    RegistryWhois client(world.Settings(refused));
    EXPECT_EQ(Ask(client, "example.gb").failure, RegistryWhoisFailure::NoService);
}

// Only an answer that whois.iana.org closed is its whole record: one that fell silent, ran out
// of the hop's time or passed the cap may end in the middle of the very line that names the
// server (here "whois.nic.tr" of a line that went on to "unc.example"). The built-in lists name
// the server then; where they name none, the failure says what happened to IANA's answer, not
// that no service is published.
TEST(RegistryWhoisTest, APartialIanaAnswerNeverNamesTheServer) {
    // A record cut inside the value of its refer line, so a reader that took it would ask the
    // wrong host.
    const std::string cut = "domain:       DE\n\nrefer:        whois.nic.tr";
    struct Row {
        const char* name;
        Behaviour iana;
        // Set as the IANA hop's total timeout; only the dripped row is meant to reach it.
        std::chrono::milliseconds hopTime;
        // The clause the .gb failure message must give for how IANA's answer ended.
        const char* how;
    };
    // The drip outlasts the hop's time many times over; its bytes come 20 ms apart, far inside
    // the 300 ms of silence a hop waits here.
    const std::vector<Row> rows = {
        {"fell silent mid-line", Behaviour::HoldOpen(cut), 60s, "it fell silent before it closed"},
        {"still arriving when the hop's time ran out",
         Behaviour::Dripped(cut + "unc.example\n" + test::Pattern(2'000), 20ms), 1s,
         "it was still arriving when the hop's time ran out"},
        {"past the cap, its first line naming a server",
         Behaviour::Answer("refer:        whois.nic.tr\n" + test::Pattern(5 * kMiB)), 60s,
         "it was larger than the 4 MiB a registry may send"},
    };
    // A fresh world per row, so the registry's counts start at zero.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World world;
        world.iana.SetBehaviour(row.iana);
        world.registry.SetBehaviour(Behaviour::Answer("Domain: example.de\n"));
        RegistryWhoisSettings settings = world.Settings();
        settings.ianaHop.totalTimeout = row.hopTime;
        RegistryWhois client(settings);

        // For .de the built-in list names the server, so a partial IANA answer still gives an
        // answer, marked as coming from the copy.
        const Outcome served = Ask(client, "example.de");
        ASSERT_TRUE(served.answer) << served.message;
        EXPECT_EQ(test::RegistryWhoisText(*served.answer),
                  "WHOIS server: whois.denic.de (from the built-in copy of IANA's list: "
                  "whois.iana.org's answer came only in part)\r\nDomain: example.de\n");
        // Exactly one registry query, in the form .de takes, shows the cut refer value was not
        // used.
        ASSERT_TRUE(world.registry.WaitForQueries(1, 5s));
        EXPECT_EQ(world.registry.ReceivedQueries(),
                  std::vector<std::string>{"-T dn example.de\r\n"});

        // .gb has no entry in the built-in lists. The failure is IanaIncomplete, not NoService,
        // and it asks no registry.
        const Outcome unnamed = Ask(client, "example.gb");
        EXPECT_EQ(unnamed.failure, RegistryWhoisFailure::IanaIncomplete) << unnamed.message;
        EXPECT_EQ(unnamed.message,
                  std::string("whois.iana.org's answer for .gb came only in part (") + row.how +
                      "), and the built-in lists name no WHOIS server for .gb.");
        // Still only the .de connection from above.
        EXPECT_EQ(world.registry.Accepted(), 1u);
    }
}

// Each hop ends at its time limit however the server paces its bytes: a server that drips never
// falls silent. What came is kept and marked; a hop that got nothing times out. The limit is
// short here, and the bound above it ten times that.
TEST(RegistryWhoisTest, EachHopEndsAtItsTimeLimitHoweverTheServerDrips) {
    // The bound is 5 s, so each lookup must end between 500 ms and 5.5 s after it began.
    constexpr auto kHopTime = 500ms;
    constexpr auto kBound = 10 * kHopTime;
    const std::string drip = test::Pattern(2'000);
    struct Row {
        const char* name;
        Behaviour registry;
        std::optional<RegistryWhoisFailure> failure;
        std::string message;
    };
    // At a byte every 20 ms, about 25 of the 2,000 bytes arrive within the 500 ms hop, so the
    // answer is kept, marked TimeLimit, and is a prefix of the drip.
    const std::vector<Row> rows = {
        {"a byte every 20 ms", Behaviour::Dripped(drip, 20ms), std::nullopt, ""},
        {"no byte, longer than the silence it may keep", Behaviour::HoldOpen(),
         RegistryWhoisFailure::TimedOut, "whois.verisign-grs.com did not answer in time."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World world;
        world.iana.SetBehaviour(Behaviour::Answer(IanaRecordFor("COM", "whois.verisign-grs.com")));
        world.registry.SetBehaviour(row.registry);
        RegistryWhoisSettings settings = world.Settings();
        // Only the hop's time may end these.
        settings.registryHop.silenceTimeout = 30s;
        settings.registryHop.totalTimeout = kHopTime;
        RegistryWhois client(settings);
        const auto began = Clock::now();
        const Outcome outcome = Ask(client, "example.com");
        // The lookup may not end before the hop's limit, which would mean another timer cut it.
        EXPECT_GE(outcome.ended - began, kHopTime);
        EXPECT_LT(outcome.ended - began, kHopTime + kBound);
        if (row.failure) {
            EXPECT_EQ(outcome.failure, row.failure);
            EXPECT_EQ(outcome.message, row.message);
        } else {
            ASSERT_TRUE(outcome.answer) << outcome.message;
            EXPECT_EQ(outcome.answer->end, WhoisAnswerEnd::TimeLimit);
            EXPECT_FALSE(outcome.answer->bytes.empty());
            EXPECT_LT(outcome.answer->bytes.size(), drip.size());
            // What came is kept unchanged: the bytes must be a leading part of the drip.
            EXPECT_TRUE(drip.starts_with(outcome.answer->bytes));
        }
        world.registry.Release();
    }
}

// Includes an address, a host with a port, a bracketed address, over-long labels, control and junk
// bytes, IANA itself in either case, and localhost. The client is reused, and each referral must
// be refused before the registry hop.
TEST(RegistryWhoisTest, RefusesReferralsThatAreNotPlainHostsWithoutAskingThem) {
    const std::vector<std::string> referrals = {
        "127.0.0.1",
        "whois.denic.de:4343",
        "[::1]",
        std::string(64, 'a') + ".de",
        std::string(250, 'a') + ".de",
        "!!garbage## $%",
        "whois.de\x01nic.de",
        "whois.iana.org",
        "WHOIS.IANA.ORG",
        "localhost",
    };
    World world;
    RegistryWhois client(world.Settings());
    for (const std::string& referral : referrals) {
        SCOPED_TRACE(referral);
        world.iana.SetBehaviour(Behaviour::Answer(IanaRecordFor("DE", referral)));
        const Outcome outcome = Ask(client, "example.de");
        // The same message for every referral, so text from the answer never reaches the error.
        EXPECT_EQ(outcome.failure, RegistryWhoisFailure::Refused) << outcome.message;
        // The sentence names no server text.
        EXPECT_EQ(outcome.message,
                  "whois.iana.org named a server for .de that may not be asked: not a plain host "
                  "name, or itself.");
    }
    // Across all rows, not one registry connection was made.
    EXPECT_EQ(world.registry.Accepted(), 0u);
}

TEST(RegistryWhoisTest, MisbehavingRegistryEndsInItsOwnFailure) {
    struct Row {
        const char* name;
        Behaviour registry;
        std::optional<RegistryWhoisFailure> failure;
        std::string bytes;
    };
    const std::string drip = test::Pattern(20);
    // A reset fails with Receive even after data, unlike silence after a part, which keeps the
    // part. 5 MiB fails with TooLarge, while exactly 4 MiB comes back whole, so the cap includes
    // its limit. Closing with nothing gives NoAnswer, and holding open with nothing gives
    // TimedOut.
    const std::vector<Row> rows = {
        {"resets", Behaviour::ResetBeforeData(), RegistryWhoisFailure::Receive, ""},
        {"resets after data", Behaviour::ResetAfter("Domain:"), RegistryWhoisFailure::Receive, ""},
        {"drips", Behaviour::Dripped(drip, 10ms), std::nullopt, drip},
        {"sends 5 MiB", Behaviour::Answer(test::Pattern(5 * kMiB)), RegistryWhoisFailure::TooLarge,
         ""},
        {"exactly 4 MiB", Behaviour::Answer(std::string(4 * kMiB, 'x')), std::nullopt,
         std::string(4 * kMiB, 'x')},
        {"answers nothing", Behaviour::CloseSilently(), RegistryWhoisFailure::NoAnswer, ""},
        {"silent", Behaviour::HoldOpen(), RegistryWhoisFailure::TimedOut, ""},
        {"silent after a part", Behaviour::HoldOpen("Domain: exa"), std::nullopt, "Domain: exa"},
        {"UTF-8 cut mid-character", Behaviour::Answer("\xE6\x97\xA5\xE6\x9C"), std::nullopt,
         "\xE6\x97\xA5\xE6\x9C"},
    };
    World world;
    world.iana.SetBehaviour(Behaviour::Answer(IanaRecordFor("COM", "whois.verisign-grs.com")));
    RegistryWhois client(world.Settings());
    // One client for every row; only the registry's behaviour changes between lookups.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        world.registry.SetBehaviour(row.registry);
        const Outcome outcome = Ask(client, "example.com");
        if (row.failure) {
            EXPECT_EQ(outcome.failure, row.failure) << outcome.message;
        } else {
            ASSERT_TRUE(outcome.answer) << outcome.message;
            EXPECT_EQ(outcome.answer->bytes, row.bytes);
        }
    }
    // The cut answer is not UTF-8, so it is shown as it came.
    EXPECT_EQ(WhoisAnswerView("\xE6\x97\xA5\xE6\x9C"), "\xE6\x97\xA5\xE6\x9C");

    // A separate client whose registry hop uses the refused port, so the failure comes at connect.
    const std::uint16_t refused = test::RefusedPort();
    RegistryWhoisSettings settings = world.Settings();
    settings.registryHop.port = refused;
    RegistryWhois refusedClient(settings);
    EXPECT_EQ(Ask(refusedClient, "example.com").failure, RegistryWhoisFailure::Connect);
    // A name the test does not map stands for one that does not resolve.
    world.iana.SetBehaviour(Behaviour::Answer(IanaRecordFor("COM", "whois.unknown.test")));
    // The first client again: IANA now names a host the world does not resolve.
    EXPECT_EQ(Ask(client, "example.com").failure, RegistryWhoisFailure::Resolve);
}

TEST(RegistryWhoisTest, StopEndsWhicheverHopWaitsPromptly) {
    struct Row {
        // ianaUnanswered and registryUnanswered point that hop at a listener whose connect never
        // completes. waitHost and waitPhase give the report after which Stop is called.
        const char* name;
        bool ianaUnanswered;
        Behaviour iana;
        bool registryUnanswered;
        Behaviour registry;
        std::string waitHost;
        LookupPhase waitPhase;
        // Nothing: fails with Stopped.
        std::optional<std::string> answer;
    };
    const std::string referral = IanaRecordFor("COM", "whois.verisign-grs.com");
    // The rows stop each hop while connecting, waiting in silence and part-way through. Only the
    // registry part-way row ends with an answer, holding the bytes that came before the stop.
    const std::vector<Row> rows = {
        {"IANA connecting", true, Behaviour::Answer("unused"), false, Behaviour::Answer("unused"),
         "whois.iana.org", LookupPhase::Connecting, std::nullopt},
        {"IANA silent", false, Behaviour::HoldOpen(), false, Behaviour::Answer("unused"),
         "whois.iana.org", LookupPhase::Asking, std::nullopt},
        {"IANA part-way", false, Behaviour::HoldOpen(referral), false, Behaviour::Answer("unused"),
         "whois.iana.org", LookupPhase::Receiving, std::nullopt},
        {"registry connecting", false, Behaviour::Answer(referral), true,
         Behaviour::Answer("unused"), "whois.verisign-grs.com", LookupPhase::Connecting,
         std::nullopt},
        {"registry silent", false, Behaviour::Answer(referral), false, Behaviour::HoldOpen(),
         "whois.verisign-grs.com", LookupPhase::Asking, std::nullopt},
        {"registry part-way", false, Behaviour::Answer(referral), false,
         Behaviour::HoldOpen("Domain: exa"), "whois.verisign-grs.com", LookupPhase::Receiving,
         "Domain: exa"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        World world;
        test::UnansweredListener unanswered;
        world.iana.SetBehaviour(row.iana);
        world.registry.SetBehaviour(row.registry);
        RegistryWhoisSettings settings = world.Settings();
        // Far beyond the test's own waits: only the stop may end these hops.
        for (WhoisSettings* hop : {&settings.ianaHop, &settings.registryHop}) {
            hop->connectTimeout = 30s;
            hop->silenceTimeout = 30s;
        }
        if (row.ianaUnanswered) {
            settings.ianaHop.port = unanswered.Port();
        }
        if (row.registryUnanswered) {
            settings.registryHop.port = unanswered.Port();
        }
        RegistryWhois client(settings);
        Progress progress;
        client.SetProgressHandler(progress.Handler());
        // The lookup runs on another thread so this one can wait for the row's phase and then call
        // Stop. The client is captured by reference and outlives the future, which is read below.
        auto outcome =
            std::async(std::launch::async, [&client] { return Ask(client, "example.com"); });
        ASSERT_TRUE(progress.WaitFor(row.waitPhase, row.waitHost));
        // Taken before Stop, so the check below times the whole wake-up and unwinding against
        // kPrompt.
        const auto stopped = Clock::now();
        client.Stop();
        // A bounded wait, so a lookup that ignores Stop fails the row instead of hanging.
        ASSERT_EQ(outcome.wait_for(5s), std::future_status::ready);
        const Outcome ended = outcome.get();
        EXPECT_LT(ended.ended - stopped, kPrompt);
        if (row.answer) {
            ASSERT_TRUE(ended.answer) << ended.message;
            EXPECT_EQ(ended.answer->bytes, *row.answer);
        } else {
            EXPECT_EQ(ended.failure, RegistryWhoisFailure::Stopped) << ended.message;
        }
        // A stop during the IANA hop must not go on to the registry.
        if (row.waitHost == "whois.iana.org") {
            EXPECT_EQ(world.registry.Accepted(), 0u);
        }
        // After the stop, a fresh Query on the same client must not be found failing with Busy.
        EXPECT_FALSE(test::FoundBusy<RegistryWhoisError>(
            [&client](const StopFlag* stop) { client.Query("example.com", stop); },
            RegistryWhoisFailure::Busy));
    }
}

// The owner's flag raised before the lookup, and then Stop as an owner going away calls it.
TEST(RegistryWhoisTest, StopBeforeTheLookupAndTheOwnersStopAskNobody) {
    World world;
    RegistryWhois client(world.Settings());
    StopFlag stop;
    stop.Request();
    // A flag raised before the call ends the lookup before any connection.
    EXPECT_EQ(Ask(client, "example.com", &stop).failure, RegistryWhoisFailure::Stopped);
    client.Stop();
    EXPECT_EQ(Ask(client, "example.com", &stop).failure, RegistryWhoisFailure::Stopped);
    // Neither call reached either fake.
    EXPECT_EQ(world.iana.Accepted(), 0u);
    EXPECT_EQ(world.registry.Accepted(), 0u);
}

TEST(RegistryWhoisTest, OnlyALabelNamesReachAQueryLine) {
    World world;
    RegistryWhois client(world.Settings());
    // The names are empty, carry CR LF, hold a space, start with a dot, hold an empty label, or
    // hold non-ASCII bytes. All fail with InvalidName before IANA is asked.
    for (const char* name : {"", "example.com\r\nother.com", "exa mple.com", ".com", "example..com",
                             "ex\xC3\xA4mple.de"}) {
        EXPECT_EQ(Ask(client, name).failure, RegistryWhoisFailure::InvalidName) << name;
    }
    EXPECT_EQ(world.iana.Accepted(), 0u);
}

TEST(RegistryWhoisTest, HopLimitsLeaveTheChosenServerLookupAlone) {
    // The registry hop's defaults: port 43, 10 s to connect, 30 s of silence, 60 s in all, and a 4
    // MiB cap.
    const WhoisSettings hop = RegistryHopSettings();
    EXPECT_EQ(hop.port, 43);
    EXPECT_EQ(hop.connectTimeout, 10s);
    EXPECT_EQ(hop.silenceTimeout, 30s);
    EXPECT_EQ(hop.totalTimeout, 60s);
    EXPECT_EQ(hop.answerLimit, 4 * kMiB);
    // A default WhoisSettings keeps its own limits, which the hop defaults above leave unchanged:
    // 120 s to connect, zero silence and total times, and a 64 MiB cap.
    const WhoisSettings chosenServer;
    EXPECT_EQ(chosenServer.connectTimeout, 120s);
    EXPECT_EQ(chosenServer.silenceTimeout, 0ms);
    EXPECT_EQ(chosenServer.totalTimeout, 0ms);
    EXPECT_EQ(chosenServer.answerLimit, 64 * kMiB);
    // By default no resolver is set.
    EXPECT_EQ(RegistryWhoisSettings{}.resolver, nullptr);
}

}  // namespace
}  // namespace quenbrook
