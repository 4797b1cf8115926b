#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <string_view>
#include <vector>

#include "FailureLines.h"
#include "FakeInMemoryStorage.h"
#include "FakeSlicedStorage.h"
#include "InlineRunner.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "ThreadedRunner.h"
#include "lookup/BackgroundRunner.h"
#include "lookup/Lookup.h"
#include "result/ResultText.h"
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

// The window's side of a lookup: its client and its result text, which counts change events.
struct Window {
    explicit Window(WhoisSettings settings) : client(settings) {}

    WhoisClient client;
    test::FakeInMemoryStorage storage;
    int changes = 0;
    ResultText result{storage, [this] { ++changes; }};
};

// Ends every held connection when a test leaves early, so the runner's threads can be joined.
struct ReleaseOnExit {
    LoopbackWhoisServer& server;
    ~ReleaseOnExit() { server.Release(); }
};

// A lookup through a real worker against a server that holds its answer until released.
struct HeldAnswerLookup {
    explicit HeldAnswerLookup(const std::string& answer) : server(Behaviour::HoldOpen(answer)) {}

    LoopbackWhoisServer server;
    Window window{test::SettingsForPort(server.Port())};
    ThreadedRunner runner;
    ReleaseOnExit release{server};
    Lookup lookup{window.client, window.result, runner};
};

TEST(LookupDomain, ReplacesTheTextWithTheAnswerToTheTrimmedDomain) {
    struct Case {
        std::string name;
        std::string entry;
        std::string domain;
        std::string answer;
        std::string query;
        std::string shown;
    };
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
        window.storage.SetText("answer of the last lookup\r\n");
        InlineRunner runner;
        Lookup lookup(window.client, window.result, runner);

        lookup.LookupDomain(c.entry, c.domain);

        EXPECT_EQ(window.result.Text(), c.shown);
        EXPECT_EQ(window.changes, 1);
        ASSERT_TRUE(server.WaitForQueries(1, 5s));
        EXPECT_EQ(server.ReceivedQueries(), std::vector<std::string>{c.query});
    }
}

TEST(LookupDomain, EmptyAnswerLeavesTheTextEmptyWithoutAnEvent) {
    LoopbackWhoisServer server(Behaviour::CloseSilently());
    Window window(test::SettingsForPort(server.Port()));
    window.storage.SetText("answer of the last lookup\r\n");
    InlineRunner runner;
    Lookup lookup(window.client, window.result, runner);

    lookup.LookupDomain("127.0.0.1 | test", "example.test");

    EXPECT_EQ(window.result.Text(), "");
    EXPECT_EQ(window.changes, 0);
    EXPECT_EQ(server.Accepted(), 1U);
}

TEST(LookupDomain, AnyFailureLeavesExactlyTheTwoLines) {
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
        Lookup lookup(window.client, window.result, runner);

        lookup.LookupDomain(c.entry, "example.test");

        EXPECT_EQ(window.result.Text(), kFailureLines);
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
        Lookup lookup(window.client, window.result, runner);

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
    EXPECT_EQ(held.window.result.Text(), "");
    EXPECT_EQ(held.window.changes, 0);

    ASSERT_TRUE(held.server.WaitForQueries(1, 5s));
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
    std::promise<void> connecting;
    std::once_flag once;
    window.client.SetProgressHandler([&](const WhoisProgress& progress) {
        if (progress.phase == WhoisPhase::Connecting) {
            std::call_once(once, [&] { connecting.set_value(); });
        }
    });
    ThreadedRunner runner;
    Lookup lookup(window.client, window.result, runner);

    lookup.LookupDomain("127.0.0.1 | test", "first.test");
    ASSERT_EQ(connecting.get_future().wait_for(5s), std::future_status::ready);

    lookup.LookupDomain("127.0.0.1 | test", "second.test");
    EXPECT_EQ(window.result.Text(), kFailureLines);

    ASSERT_TRUE(runner.RunNextCompletion());
    EXPECT_EQ(window.result.Text(), kFailureLines + kFailureLines);
    EXPECT_EQ(window.changes, 4);
}

TEST(LookupDomain, WorkerThatCannotStartEndsInTheTwoLinesAndTheNextLookupRuns) {
    LoopbackWhoisServer server(Behaviour::Answer("answer\n"));
    Window window(test::SettingsForPort(server.Port()));
    window.storage.SetText("answer of the last lookup\r\n");
    InlineRunner runner;
    runner.FailNextStart();
    Lookup lookup(window.client, window.result, runner);

    EXPECT_NO_THROW(lookup.LookupDomain("127.0.0.1 | test", "example.test"));
    EXPECT_EQ(window.result.Text(), kFailureLines);
    EXPECT_EQ(window.changes, 2);
    EXPECT_EQ(server.Accepted(), 0U);

    lookup.LookupDomain("127.0.0.1 | test", "example.test");
    EXPECT_EQ(window.result.Text(), "answer\r\n");
}

// Until the answer is all in, a second press fails at once as during the wait, and the
// answer then replaces its two lines.
TEST(LookupDomain, AnswerStillGoingInCountsAsWaiting) {
    LoopbackWhoisServer server(Behaviour::Answer("answer\n"));
    WhoisClient client(test::SettingsForPort(server.Port()));
    test::FakeSlicedStorage storage;
    int changes = 0;
    ResultText result(storage, [&changes] { ++changes; });
    InlineRunner runner;
    Lookup lookup(client, result, runner);

    lookup.LookupDomain("127.0.0.1 | test", "first.test");
    ASSERT_TRUE(result.Filling());
    EXPECT_EQ(changes, 0);

    lookup.LookupDomain("127.0.0.1 | test", "second.test");
    EXPECT_EQ(result.Text(), kFailureLines);
    EXPECT_EQ(server.Accepted(), 1U) << "the second lookup must not reach the network";

    storage.FinishFill();
    EXPECT_EQ(result.Text(), "answer\r\n");
    EXPECT_EQ(changes, 3);

    lookup.LookupDomain("127.0.0.1 | test", "third.test");
    EXPECT_EQ(server.Accepted(), 2U);
    storage.FinishFill();
    EXPECT_FALSE(result.Filling());
}

}  // namespace
}  // namespace quenbrook
