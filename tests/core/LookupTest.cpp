/*
 * Drives the Lookup front through its chosen-server way against a loopback WHOIS server, under
 * three runners: InlineRunner finishes worker and completion before Start returns, ThreadedRunner
 * runs a real thread whose completions and posted calls wait until the test runs them, and
 * HeldRunner holds the worker until RunNext. Window pairs the way with a ResultText whose change
 * callback counts events, and DomainLookup registers that way alone, as the button does. The tests
 * pin what the text holds and how many change events it raised. They cover a press, an answer, a
 * failure, a press while one waits, a refused press, and the busy, progress and outcome signals,
 * and they check that Stop and Shutdown reach only the waiting way.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "FailureLines.h"
#include "FakeInMemoryStorage.h"
#include "FakeSlicedStorage.h"
#include "HeldRunner.h"
#include "InlineRunner.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "ThreadedRunner.h"
#include "lookup/BackgroundRunner.h"
#include "lookup/Lookup.h"
#include "lookup/WayOfAsking.h"
#include "result/ResultText.h"
#include "whois/ChosenServerWay.h"
#include "whois/WhoisClient.h"
#include "whois/WhoisSettings.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using test::Behaviour;
using test::InlineRunner;
using test::kFailureLines;
using test::LoopbackWhoisServer;
using test::ThreadedRunner;

// The window's side of a lookup: its way of asking and its result text, which counts change
// events.
struct Window {
    // The way is built first because client, declared after it, is a reference taken from the way;
    // members are set up in declaration order.
    explicit Window(WhoisSettings settings) : way(std::make_shared<ChosenServerWay>(settings)) {}

    std::shared_ptr<ChosenServerWay> way;
    WhoisClient& client = way->Client();
    test::FakeInMemoryStorage storage;
    int changes = 0;
    // Declared after storage and changes, which it refers to; each change event it raises adds one
    // to changes.
    ResultText result{storage, [this] { ++changes; }};
};

// The front with the chosen-server way alone, as "Domain Whois" drives it.
struct DomainLookup {
    // Only the ChosenServer way is registered, so these tests cannot reach an RDAP path by
    // accident.
    DomainLookup(std::shared_ptr<ChosenServerWay> way, ResultText& result, BackgroundRunner& runner)
        : lookup(result, runner) {
        lookup.Register(LookupWay::ChosenServer, std::move(way));
    }
    DomainLookup(Window& window, BackgroundRunner& runner)
        : DomainLookup(window.way, window.result, runner) {}

    void LookupDomain(const std::string& entry, const std::string& domain) {
        lookup.Start({LookupWay::ChosenServer, entry, domain});
    }

    Lookup lookup;
};

// Ends every held connection when a test leaves early, so the runner's threads can be joined.
struct ReleaseOnExit {
    LoopbackWhoisServer& server;
    // In HeldAnswerLookup this member sits after runner and before lookup, so on destruction the
    // lookup goes first, then the held connections are ended, and only then is the runner
    // destroyed and its threads joined.
    ~ReleaseOnExit() { server.Release(); }
};

// A lookup through a real worker against a server that holds its answer until released.
struct HeldAnswerLookup {
    // A HoldOpen server keeps the query's connection open and sends the answer only after Release.
    explicit HeldAnswerLookup(const std::string& answer) : server(Behaviour::HoldOpen(answer)) {}

    LoopbackWhoisServer server;
    Window window{test::SettingsForPort(server.Port())};
    ThreadedRunner runner;
    ReleaseOnExit release{server};
    DomainLookup lookup{window, runner};
};

// With InlineRunner the whole lookup has finished when LookupDomain returns, so text and change
// count can be read at once.
TEST(LookupDomain, ReplacesTheTextWithTheAnswerToTheTrimmedDomain) {
    struct Case {
        std::string name;
        std::string entry;
        std::string domain;
        std::string answer;
        std::string query;
        std::string shown;
    };
    // The query is the trimmed domain plus CRLF, and the shown text has bare LF turned into CRLF.
    // "empty query\r" shows as "empty query\r\n" and "a\r\nb" is kept. A blank domain sends just
    // "\r\n", and the host is trimmed from the part before the bar.
    const Case cases[] = {
        {"plain", "127.0.0.1 | test", "example.test", "Domain: EXAMPLE.TEST\n", "example.test\r\n",
         "Domain: EXAMPLE.TEST\r\n"},
        {"domain with blanks and controls", "127.0.0.1 | test", " \t example.test \r\n", "a\r\nb",
         "example.test\r\n", "a\r\nb"},
        {"blank domain", "127.0.0.1 | test", "   ", "empty query\r", "\r\n", "empty query\r\n"},
        {"inner blanks and case kept", "127.0.0.1 | test", "  Two Words.TEST ", "x",
         "Two Words.TEST\r\n", "x"},
        {"bytes above 127 sent as typed", "127.0.0.1 | test", "b\xfc\x63her.test", "\xfc",
         "b\xfc\x63her.test\r\n", "\xfc"},
        {"localhost with blanks, no blank before bar", "  LocalHost  | x", "a.test", "ok\n",
         "a.test\r\n", "ok\r\n"},
        {"entry without bar", "127.0.0.1", "a.test", "ok\n", "a.test\r\n", "ok\r\n"},
        {"nul cuts the answer", "127.0.0.1 | test", "a.test", "head\n\0tail"s, "a.test\r\n",
         "head\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackWhoisServer server(Behaviour::Answer(c.answer));
        Window window(test::SettingsForPort(server.Port()));
        // Seeding an old answer shows that the lookup replaces the text rather than appending to
        // it.
        window.storage.SetText("answer of the last lookup\r\n");
        InlineRunner runner;
        DomainLookup lookup(window, runner);

        lookup.LookupDomain(c.entry, c.domain);

        EXPECT_EQ(window.result.Text(), c.shown);
        // An answer raises exactly one change event, because the clear at the press is silent.
        EXPECT_EQ(window.changes, 1);
        ASSERT_TRUE(server.WaitForQueries(1, 5s));
        EXPECT_EQ(server.ReceivedQueries(), std::vector<std::string>{c.query});
    }
}

TEST(LookupDomain, EmptyAnswerLeavesTheTextEmptyWithoutAnEvent) {
    // The server accepts and closes without a byte, so the text stays cleared, no event fires, and
    // one connection was still made.
    LoopbackWhoisServer server(Behaviour::CloseSilently());
    Window window(test::SettingsForPort(server.Port()));
    window.storage.SetText("answer of the last lookup\r\n");
    InlineRunner runner;
    DomainLookup lookup(window, runner);

    lookup.LookupDomain("127.0.0.1 | test", "example.test");

    EXPECT_EQ(window.result.Text(), "");
    EXPECT_EQ(window.changes, 0);
    EXPECT_EQ(server.Accepted(), 1U);
}

TEST(LookupDomain, AnyFailureLeavesExactlyTheTwoLines) {
    // Half an answer arrives before the reset, yet only the two failure lines remain, so data that
    // was received is not shown when the exchange fails.
    LoopbackWhoisServer reset(Behaviour::ResetAfter("half an answer\n"));
    struct Case {
        std::string name;
        std::uint16_t port;
        std::string entry;
    };
    const Case cases[] = {
        {"refused", test::RefusedPort(), "127.0.0.1 | test"},
        {"reset after data", reset.Port(), "127.0.0.1 | test"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Window window(test::SettingsForPort(c.port));
        window.storage.SetText("answer of the last lookup\r\n");
        InlineRunner runner;
        DomainLookup lookup(window, runner);

        lookup.LookupDomain(c.entry, "example.test");

        EXPECT_EQ(window.result.Text(), kFailureLines);
        // A failure raises two change events, one for each failure line.
        EXPECT_EQ(window.changes, 2);
    }
}

TEST(LookupDomain, EntryWithoutHostFailsAtOnceWithoutConnecting) {
    // The server listens on the very port the client would use, so an empty host that slipped
    // through as "this machine" would be answered here.
    LoopbackWhoisServer server(Behaviour::Answer("should never be shown\n"));
    for (const std::string entry : {"| .ex domains", "   | .ex domains", "\t\r\n| x"}) {
        SCOPED_TRACE(entry);
        Window window(test::SettingsForPort(server.Port()));
        InlineRunner runner;
        DomainLookup lookup(window, runner);

        // Timing the call shows that no connection attempt was waited out: a blank host fails
        // before any socket is opened.
        const auto start = std::chrono::steady_clock::now();
        lookup.LookupDomain(entry, "example.test");
        const auto elapsed = std::chrono::steady_clock::now() - start;

        EXPECT_EQ(window.result.Text(), kFailureLines);
        EXPECT_EQ(window.changes, 2);
        EXPECT_LT(elapsed, 2s);  // every build: nothing is connected to
    }
    EXPECT_EQ(server.Accepted(), 0U);
}

TEST(LookupDomain, ClearsTheTextBeforeTheExchangeEnds) {
    HeldAnswerLookup held("the answer\n");
    held.window.storage.SetText("answer of the last lookup\r\n");

    held.lookup.LookupDomain("127.0.0.1 | test", "example.test");
    // The press clears the text at once without an event, while the worker is still blocked on the
    // held server.
    EXPECT_EQ(held.window.result.Text(), "");
    EXPECT_EQ(held.window.changes, 0);

    ASSERT_TRUE(held.server.WaitForQueries(1, 5s));
    // The server has the query but no completion is queued yet, so the text stays empty until
    // Release.
    EXPECT_EQ(held.runner.WaitingCompletions(), 0U);
    EXPECT_EQ(held.window.result.Text(), "");
    held.server.Release();
    ASSERT_TRUE(held.runner.RunNextCompletion());
    EXPECT_EQ(held.window.result.Text(), "the answer\r\n");
    EXPECT_EQ(held.window.changes, 1);
}

TEST(LookupDomain, SecondLookupWhileTheFirstWaitsFailsThenTheFirstAnswerReplacesIt) {
    HeldAnswerLookup held("first answer\n");

    held.lookup.LookupDomain("127.0.0.1 | test", "first.test");
    ASSERT_TRUE(held.server.WaitForQueries(1, 5s));

    // The second press is refused while the first waits. It writes the two lines (two events)
    // without opening a connection, and the first answer then replaces them as the third event.
    held.lookup.LookupDomain("127.0.0.1 | test", "second.test");
    EXPECT_EQ(held.window.result.Text(), kFailureLines);
    EXPECT_EQ(held.window.changes, 2);
    EXPECT_EQ(held.runner.WaitingCompletions(), 0U);
    EXPECT_EQ(held.server.Accepted(), 1U) << "the second lookup must not reach the network";

    held.server.Release();
    ASSERT_TRUE(held.runner.RunNextCompletion());
    EXPECT_EQ(held.window.result.Text(), "first answer\r\n");
    EXPECT_EQ(held.window.changes, 3);
    EXPECT_EQ(held.server.ReceivedQueries(), std::vector<std::string>{"first.test\r\n"});
}

// Presses that come faster than any worker: each fails before the next one clears the text, so
// the text is the two lines of the last press, never a pile of them.
TEST(LookupDomain, BurstOfLookupsWhileTheFirstWaitsLeavesTwoLinesThenTheFirstAnswer) {
    HeldAnswerLookup held("first answer\n");

    held.lookup.LookupDomain("127.0.0.1 | test", "first.test");
    // Twenty presses each fail before the next clears the text, so only one pair of lines remains
    // and no extra worker is queued.
    for (int press = 0; press < 20; ++press) {
        held.lookup.LookupDomain("127.0.0.1 | test", "again.test");
    }
    EXPECT_EQ(held.window.result.Text(), kFailureLines);
    EXPECT_EQ(held.runner.WaitingCompletions(), 0U);

    ASSERT_TRUE(held.server.WaitForQueries(1, 5s));
    held.server.Release();
    ASSERT_TRUE(held.runner.RunNextCompletion());
    EXPECT_EQ(held.window.result.Text(), "first answer\r\n");
    EXPECT_EQ(held.server.ReceivedQueries(), std::vector<std::string>{"first.test\r\n"});
}

TEST(LookupDomain, SecondLookupWhileTheFirstWaitsThenTheFirstFailsToo) {
    test::UnansweredListener listener;
    Window window(test::SettingsForPort(listener.Port(), 1500ms));
    ThreadedRunner runner;
    DomainLookup lookup(window, runner);
    bool connecting = false;
    // The flag records that the first lookup has reached the connecting phase, so the second press
    // is sure to land while the first is still waiting on the silent listener.
    lookup.lookup.SetProgressHandler([&connecting](const LookupProgress& progress) {
        connecting = connecting || progress.phase == LookupPhase::Connecting;
    });

    lookup.LookupDomain("127.0.0.1 | test", "first.test");
    ASSERT_TRUE(runner.RunPostedUntil([&connecting] { return connecting; }));

    lookup.LookupDomain("127.0.0.1 | test", "second.test");
    EXPECT_EQ(window.result.Text(), kFailureLines);

    ASSERT_TRUE(runner.RunNextCompletion());
    // The first lookup also fails. Its two lines follow the second press's, giving four change
    // events in all: two per failure, and none for the silent clear.
    EXPECT_EQ(window.result.Text(), kFailureLines + kFailureLines);
    EXPECT_EQ(window.changes, 4);
}

TEST(LookupDomain, WorkerThatCannotStartEndsInTheTwoLinesAndTheNextLookupRuns) {
    LoopbackWhoisServer server(Behaviour::Answer("answer\n"));
    Window window(test::SettingsForPort(server.Port()));
    window.storage.SetText("answer of the last lookup\r\n");
    InlineRunner runner;
    // FailNextStart makes the runner refuse the first worker. The press must not throw, must end
    // in the failure lines with an Unanswered outcome, and must never connect.
    runner.FailNextStart();
    DomainLookup lookup(window, runner);
    std::vector<LookupOutcome> ends;
    lookup.lookup.SetOutcomeHandler([&ends](LookupOutcome end) { ends.push_back(end); });

    EXPECT_NO_THROW(lookup.LookupDomain("127.0.0.1 | test", "example.test"));
    EXPECT_EQ(window.result.Text(), kFailureLines);
    // Told like any lookup that found no answer, so that the owner's note follows it.
    EXPECT_EQ(ends, std::vector<LookupOutcome>{LookupOutcome::Unanswered});
    EXPECT_EQ(window.changes, 2);
    EXPECT_EQ(server.Accepted(), 0U);

    // The refused start leaves nothing waiting, so the next press runs normally.
    lookup.LookupDomain("127.0.0.1 | test", "example.test");
    EXPECT_EQ(window.result.Text(), "answer\r\n");
}

// Until the answer is all in, a second press fails at once as during the wait, and the
// answer then replaces its two lines.
TEST(LookupDomain, AnswerStillGoingInCountsAsWaiting) {
    LoopbackWhoisServer server(Behaviour::Answer("answer\n"));
    // FakeSlicedStorage fills the text in slices until FinishFill, so the lookup's answer stays in
    // the filling state between calls.
    test::FakeSlicedStorage storage;
    int changes = 0;
    ResultText result(storage, [&changes] { ++changes; });
    InlineRunner runner;
    DomainLookup lookup(std::make_shared<ChosenServerWay>(test::SettingsForPort(server.Port())),
                        result, runner);

    lookup.LookupDomain("127.0.0.1 | test", "first.test");
    ASSERT_TRUE(result.Filling());
    EXPECT_EQ(changes, 0);

    lookup.LookupDomain("127.0.0.1 | test", "second.test");
    EXPECT_EQ(result.Text(), kFailureLines);
    // A press during the fill counts as waiting: it fails at once and makes no second connection.
    // FinishFill then lets the answer replace the two lines as the third event.
    EXPECT_EQ(server.Accepted(), 1U) << "the second lookup must not reach the network";

    storage.FinishFill();
    EXPECT_EQ(result.Text(), "answer\r\n");
    EXPECT_EQ(changes, 3);

    // Once the fill has ended, a new press connects again and starts its own fill.
    lookup.LookupDomain("127.0.0.1 | test", "third.test");
    EXPECT_EQ(server.Accepted(), 2U);
    storage.FinishFill();
    EXPECT_FALSE(result.Filling());
}

// However fast the bytes come, the owner is handed one progress at a time, on its own thread,
// and it is the newest: a window is never flooded with updates it would only paint over.
TEST(LookupFront, ProgressReachesTheOwnersThreadCoalescedToTheNewest) {
    // 64 KiB sent in 512-byte chunks gives 128 writes, many more than the one progress call that
    // reaches the owner.
    const std::string answer(64 * 1024, 'x');
    LoopbackWhoisServer server(Behaviour::Chunked(answer, 512));
    Window window(test::SettingsForPort(server.Port()));
    ThreadedRunner runner;
    DomainLookup lookup(window, runner);
    std::vector<LookupProgress> shown;
    std::vector<std::thread::id> threads;
    lookup.lookup.SetProgressHandler([&](const LookupProgress& progress) {
        shown.push_back(progress);
        threads.push_back(std::this_thread::get_id());
    });

    lookup.LookupDomain("127.0.0.1 | test", "example.test");
    // Nothing is handed over while the owner is busy elsewhere: the whole answer arrives first.
    const auto deadline = std::chrono::steady_clock::now() + 10s;
    while (runner.WaitingCompletions() == 0 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(runner.WaitingCompletions(), 1U);
    // Until RunPosted runs on this thread, no progress is delivered even though the worker has
    // finished.
    EXPECT_TRUE(shown.empty());

    EXPECT_EQ(runner.RunPosted(), 1U);
    ASSERT_EQ(shown.size(), 1U);
    // The single coalesced progress carries the full 65536 bytes received, not a partial count.
    EXPECT_EQ(shown[0], (LookupProgress{LookupPhase::Receiving, "127.0.0.1", answer.size()}));
    EXPECT_EQ(threads, std::vector<std::thread::id>{std::this_thread::get_id()});

    ASSERT_TRUE(runner.RunNextCompletion());
    // After the completion runs, no further progress is left posted.
    EXPECT_EQ(runner.RunPosted(), 0U);
}

// Busy from the press until the answer is all in the text, told to the owner once each way, and
// one outcome for each lookup that was asked; a refused press changes neither.
TEST(LookupFront, BusyFromTheStartUntilTheFillEndsWithOneOutcomePerLookup) {
    LoopbackWhoisServer server(Behaviour::Answer("answer\n"));
    test::FakeSlicedStorage storage;
    ResultText result(storage, {});
    test::HeldRunner runner;
    DomainLookup lookup(std::make_shared<ChosenServerWay>(test::SettingsForPort(server.Port())),
                        result, runner);
    std::vector<bool> told;
    std::vector<LookupOutcome> ends;
    lookup.lookup.SetBusyHandler([&told](bool busy) { told.push_back(busy); });
    lookup.lookup.SetOutcomeHandler([&ends](LookupOutcome end) { ends.push_back(end); });
    EXPECT_FALSE(lookup.lookup.Busy());

    lookup.LookupDomain("127.0.0.1 | test", "first.test");
    // Busy turns on at the press itself, before any worker runs, and the owner is told once.
    EXPECT_TRUE(lookup.lookup.Busy());
    EXPECT_EQ(told, std::vector<bool>{true});

    // This press is refused while the first waits, so the runner still holds one worker.
    lookup.LookupDomain("127.0.0.1 | test", "second.test");
    EXPECT_EQ(runner.Held(), 1U);

    runner.RunNext();
    EXPECT_TRUE(result.Filling());
    EXPECT_TRUE(lookup.lookup.Busy()) << "the answer is still going in";
    EXPECT_EQ(told, std::vector<bool>{true});
    // The outcome arrives when the worker completes, before the fill ends, so Busy stays on.
    EXPECT_EQ(ends, std::vector<LookupOutcome>{LookupOutcome::Answered});

    lookup.LookupDomain("127.0.0.1 | test", "third.test");
    // A press during the fill is refused and queues nothing; it adds no outcome either, as ends
    // shows below.
    EXPECT_EQ(runner.Held(), 0U) << "a press while the answer goes in is refused";

    storage.FinishFill();
    // Busy turns off only when the fill ends, and the owner is told that once.
    EXPECT_FALSE(lookup.lookup.Busy());
    EXPECT_EQ(told, (std::vector<bool>{true, false}));
    EXPECT_EQ(ends, std::vector<LookupOutcome>{LookupOutcome::Answered});
}

// A way of asking that answers with its name, as stopped when its flag was up, and counts the
// calls that reach it.
class WaitingWay final : public WayOfAsking {
public:
    // Reports Stopped if the stop flag was raised before the worker called it, otherwise Answered,
    // and in both cases the replacement text is its name.
    Outcome Ask(const LookupRequest& /*request*/, const StopFlag& stop) override {
        asked = true;
        return Outcome{stop.Requested() ? LookupOutcome::Stopped : LookupOutcome::Answered,
                       PrepareReplacement(name),
                       {},
                       {}};
    }
    // The failure outcome a refused press would show; in the test below the ways are only asked,
    // so Stop and Shutdown decide the outcome.
    Outcome Failure() const override { return Outcome{LookupOutcome::Failed, {}, {"failed"}, {}}; }
    void Stop() override { ++stops; }
    void SetProgressHandler(ProgressHandler /*handler*/) override {}

    std::string name;
    bool asked = false;
    int stops = 0;
};

// Stop and Shutdown reach the way that waits, whichever it is, and no other; the stop flag is up
// before the worker begins, and after Shutdown every later lookup starts stopped.
TEST(LookupFront, StopAndShutdownReachWhicheverWayWaits) {
    for (const bool shutDown : {false, true}) {
        // Both ways are registered, and only one is asked per case, so the stop counts show which
        // one each call reached.
        for (const LookupWay asked : {LookupWay::ChosenServer, LookupWay::Registry}) {
            SCOPED_TRACE(std::string(shutDown ? "Shutdown, " : "Stop, ") +
                         (asked == LookupWay::Registry ? "registry" : "chosen server"));
            test::FakeInMemoryStorage storage;
            ResultText result(storage, {});
            test::HeldRunner runner;
            Lookup lookup(result, runner);
            auto chosen = std::make_shared<WaitingWay>();
            auto registry = std::make_shared<WaitingWay>();
            chosen->name = "chosen";
            registry->name = "registry";
            lookup.Register(LookupWay::ChosenServer, chosen);
            lookup.Register(LookupWay::Registry, registry);
            std::vector<LookupOutcome> ends;
            lookup.SetOutcomeHandler([&ends](LookupOutcome end) { ends.push_back(end); });
            const WaitingWay& waits = asked == LookupWay::Registry ? *registry : *chosen;
            const WaitingWay& idle = asked == LookupWay::Registry ? *chosen : *registry;

            lookup.Start({asked, "127.0.0.1 | test", "example.test"});
            if (shutDown) {
                lookup.Shutdown();
            } else {
                lookup.Stop();
            }
            // Stop and Shutdown are called before RunNext, so the stop reaches the asked way while
            // its worker has not begun.
            EXPECT_EQ(waits.stops, 1);
            EXPECT_EQ(idle.stops, 0);
            runner.RunNext();
            // The worker still calls Ask, which sees the flag already up; the text is that way's
            // name.
            EXPECT_TRUE(waits.asked);
            EXPECT_FALSE(idle.asked);
            EXPECT_EQ(result.Text(), waits.name);

            // A second lookup after Stop is answered normally, while after Shutdown it starts with
            // the flag up and reports Stopped again.
            lookup.Start({asked, "127.0.0.1 | test", "example.test"});
            runner.RunNext();
            EXPECT_EQ(ends, (std::vector<LookupOutcome>{
                                LookupOutcome::Stopped,
                                shutDown ? LookupOutcome::Stopped : LookupOutcome::Answered}));
        }
    }
}

}  // namespace
}  // namespace quenbrook
