/*
 * Runs WhoisClient against an in-process loopback WHOIS server whose Behaviour decides what it
 * sends, and against UnansweredListener sockets whose connects are never answered. Each test
 * builds a server, settings that point at the server's port, and a client, then queries either
 * directly or through Exchange, which turns a thrown WhoisError into an Outcome. Exchanges that
 * are to be stopped run on a std::async thread. A ProgressLog records the client's progress
 * reports, so the main thread can wait until an exchange reaches a given phase or byte count
 * before calling Stop, then time how long the exchange takes to end against kPrompt.
 * ExchangeRunning checks afterwards whether the client still counts itself busy.
 */
#include "whois/WhoisClient.h"

#include <gtest/gtest.h>
#include <netdb.h>

#include <algorithm>
#include <asio/error.hpp>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "FoundBusy.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "ProcessCounts.h"
#include "ProgressLog.h"
#include "TestBytes.h"
#include "whois/WhoisError.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using test::Behaviour;
using test::EveryByte;
using test::LoopbackWhoisServer;
using test::OpenDescriptors;
using test::Pattern;
using test::ProgressLog;
using test::UnansweredListener;
using Clock = std::chrono::steady_clock;

// How soon a stopped wait must end, in every build: the wake-up and the unwinding take about a
// millisecond uninstrumented.
constexpr auto kPrompt = 100ms;
// Used as an explicit answerLimit, so that the size-limit cases do not depend on the default.
constexpr std::size_t kMiB = 1024 * 1024;
// Addresses on loopback where the test server does not listen, for refused and unanswered
// connects on the server's own port.
const std::string kServer = "127.0.0.1";
// No test opens a listener on this address, so a connect to it is refused.
const std::string kNobody = "127.0.0.2";
// Tests open an UnansweredListener here on the server's port, so a connect to this address ends in
// a time-out rather than a refusal.
const std::string kUnanswered = "127.0.0.3";

// Every test starts from these settings and overrides single fields as it needs.
WhoisSettings SettingsFor(std::uint16_t port) {
    return test::SettingsForPort(port, 5s);
}

// After Exchange, exactly one of `answer` and `failure` is set, and `message` stays empty on
// success. `ended` is taken after the return or the catch, so any time measured to it includes the
// unwinding.
struct Outcome {
    std::optional<std::string> answer;
    std::optional<WhoisFailure> failure;
    std::string message;
    Clock::time_point ended;
};

// Only WhoisError is caught. Any other exception leaves the test and fails it.
Outcome Exchange(WhoisClient& client, const std::string& host,
                 const std::string& query = "example.com", const StopFlag* stop = nullptr) {
    Outcome outcome;
    try {
        outcome.answer = client.QueryWhois(host, query, stop);
    } catch (const WhoisError& error) {
        outcome.failure = error.Kind();
        outcome.message = error.what();
    }
    outcome.ended = Clock::now();
    return outcome;
}

// Runs one exchange on a thread of its own, as the window does.
std::future<Outcome> ExchangeInBackground(WhoisClient& client, const std::string& host,
                                          const StopFlag* stop = nullptr) {
    // The client is captured by reference, so the future must be waited on before the client is
    // destroyed. The host is copied, so the caller's string may go away first.
    return std::async(std::launch::async, [&client, host, stop] {
        return Exchange(client, host, "example.com", stop);
    });
}

// Asks FoundBusy, with a query to kServer and AlreadyConnected as the sign of being busy, whether
// an exchange is still in progress.
bool ExchangeRunning(WhoisClient& client) {
    return test::FoundBusy<WhoisError>(
        [&client](const StopFlag* stop) { client.QueryWhois(kServer, "example.com", stop); },
        WhoisFailure::AlreadyConnected);
}

// The query is sent byte for byte, with no trimming and no change of case, followed by CR LF. An
// empty query still sends CR LF alone.
TEST(WhoisClientTest, SendsTheQueryAndCrLfAndNothingElse) {
    std::string everyByteButNul = EveryByte(1).substr(1);
    const struct {
        const char* name;
        std::string query;
    } cases[] = {
        {"domain", "example.com"},
        {"empty query", ""},
        {"blanks and case kept", "  Example.COM  "},
        {"every byte value but NUL", everyByteButNul},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackWhoisServer server(Behaviour::Answer("ok"));
        WhoisClient client(SettingsFor(server.Port()));
        EXPECT_EQ(client.QueryWhois(kServer, c.query), "ok");
        // Exactly one query arrives, so the client sent nothing before or after that line.
        EXPECT_EQ(server.ReceivedQueries(), std::vector<std::string>{c.query + "\r\n"});
    }
}

// The answer must come back unchanged, including NUL bytes, a connection closed with no data, and
// slow or fragmented delivery. An answer of exactly answerLimit bytes (1 MiB here) is accepted.
// The 3 MiB + 7 case passes with the default limit.
TEST(WhoisClientTest, ReturnsEveryByteTheServerSent) {
    const struct {
        const char* name;
        Behaviour behaviour;
        std::size_t answerLimit = WhoisSettings{}.answerLimit;
    } cases[] = {
        {"text", Behaviour::Answer("Domain Name: EXAMPLE.COM\r\nRegistrar: none\r\n")},
        {"NUL bytes", Behaviour::Answer(std::string("\0head\0\0tail\0", 12))},
        {"every byte value", Behaviour::Answer(EveryByte(8))},
        {"nothing at all", Behaviour::CloseSilently()},
        {"many small chunks", Behaviour::Chunked(Pattern(200'000), 1'000)},
        {"chunks with pauses", Behaviour::Chunked(Pattern(100'000), 30'000, 5ms)},
        {"one large write", Behaviour::Answer(Pattern(3 * kMiB + 7))},
        {"exactly at the limit", Behaviour::Answer(Pattern(kMiB)), kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackWhoisServer server(c.behaviour);
        WhoisSettings settings = SettingsFor(server.Port());
        settings.answerLimit = c.answerLimit;
        WhoisClient client(settings);
        const std::string answer = client.QueryWhois(kServer, "example.com");
        // The sizes are compared first so that a mismatch reports the two lengths. The byte
        // comparison uses EXPECT_TRUE so that a failure does not print megabytes.
        EXPECT_EQ(answer.size(), c.behaviour.answer.size());
        EXPECT_TRUE(answer == c.behaviour.answer);
        EXPECT_FALSE(ExchangeRunning(client));
    }
}

// Reads each receive's size from the rise in bytesReceived between consecutive progress reports.
// With receiveSize 10 and a 1,000-byte answer, every step must be at most 10, at least one step
// exactly 10, and the last report 1,000.
TEST(WhoisClientTest, EachReceiveTakesAtMostTheReceiveSize) {
    const struct {
        std::size_t receiveSize;
        std::size_t answerSize;
    } cases[] = {{10, 1'000}, {WhoisSettings{}.receiveSize, 2 * kMiB}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.receiveSize);
        LoopbackWhoisServer server(Behaviour::Answer(Pattern(c.answerSize)));
        WhoisSettings settings = SettingsFor(server.Port());
        settings.receiveSize = c.receiveSize;
        WhoisClient client(settings);
        ProgressLog log;
        client.SetProgressHandler(log.Handler());
        EXPECT_EQ(client.QueryWhois(kServer, "example.com").size(), c.answerSize);

        // Phase reports carry 0 bytes and add steps of 0, so they never raise `largest`.
        std::uint64_t previous = 0;
        std::uint64_t largest = 0;
        for (const auto& report : log.Reports()) {
            largest = std::max(largest, report.bytesReceived - previous);
            previous = report.bytesReceived;
        }
        EXPECT_EQ(previous, c.answerSize);
        // The whole answer is waiting in the socket, so full-sized receives must occur.
        EXPECT_EQ(largest, c.receiveSize);
    }
}

// Each kind of failure must carry a non-empty message and leave the client idle. The same client
// then gets a full answer once the server's behaviour is switched. A name under .invalid never
// resolves. With answerLimit set to 1 MiB, both one byte over and a long chunked stream must end
// as TooLarge.
TEST(WhoisClientTest, FailuresCarryTheirKindAndLeaveTheClientReusable) {
    const struct {
        const char* name;
        Behaviour behaviour;
        std::string host;
        WhoisFailure kind;
        std::optional<std::error_code> transport;
        std::size_t answerLimit = WhoisSettings{}.answerLimit;
    } cases[] = {
        {"reset after data", Behaviour::ResetAfter(Pattern(50'000)), kServer, WhoisFailure::Receive,
         asio::error::connection_reset},
        {"reset before data", Behaviour::ResetBeforeData(), kServer, WhoisFailure::Receive,
         asio::error::connection_reset},
        {"refused", Behaviour::Answer("unused"), kNobody, WhoisFailure::Connect,
         asio::error::connection_refused},
        {"unknown name", Behaviour::Answer("unused"), "no-such-host.invalid", WhoisFailure::Resolve,
         std::nullopt},
        {"never accepted", Behaviour::Answer("unused"), kUnanswered, WhoisFailure::TimedOut,
         asio::error::timed_out},
        {"one byte too many", Behaviour::Answer(Pattern(kMiB + 1)), kServer, WhoisFailure::TooLarge,
         std::nullopt, kMiB},
        {"endless stream", Behaviour::Chunked(Pattern(8 * kMiB), 64 * 1024), kServer,
         WhoisFailure::TooLarge, std::nullopt, kMiB},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackWhoisServer server(c.behaviour);
        // Opened for every case, though only the never-accepted case connects to it.
        const UnansweredListener unanswered(kUnanswered, server.Port());
        WhoisSettings settings = SettingsFor(server.Port());
        // A short connect time-out keeps the time-out case quick.
        settings.connectTimeout = 300ms;
        settings.answerLimit = c.answerLimit;
        WhoisClient client(settings);

        const Outcome outcome = Exchange(client, c.host);
        EXPECT_FALSE(outcome.answer.has_value());
        EXPECT_EQ(outcome.failure, c.kind) << outcome.message;
        EXPECT_FALSE(outcome.message.empty());
        if (c.transport) {
            // Where a transport error is named, the message must equal that asio error's own text.
            EXPECT_EQ(outcome.message, c.transport->message());
        }
        EXPECT_FALSE(ExchangeRunning(client));

        server.SetBehaviour(Behaviour::Answer("next answer"));
        EXPECT_EQ(client.QueryWhois(kServer, "example.com"), "next answer");
    }
}

// The connect must wait at least the 400 ms time-out and end within one second after it.
TEST(WhoisClientTest, ConnectGivesUpAfterTheTimeOut) {
    const UnansweredListener unanswered;
    WhoisSettings settings = SettingsFor(unanswered.Port());
    settings.connectTimeout = 400ms;
    WhoisClient client(settings);
    const auto started = Clock::now();
    const Outcome outcome = Exchange(client, kServer);
    EXPECT_EQ(outcome.failure, WhoisFailure::TimedOut) << outcome.message;
    // Every build: a second beyond the time-out for what follows it.
    EXPECT_GE(outcome.ended - started, 400ms);
    EXPECT_LT(outcome.ended - started, 1'400ms);
}

// `localhost` in any mix of case reaches the server. Accepted rises by one per query, so each
// query opens a new connection.
TEST(WhoisClientTest, ReachesTheServerByAddressAndByLocalhostInAnyCase) {
    LoopbackWhoisServer server(Behaviour::Answer("here"));
    WhoisClient client(SettingsFor(server.Port()));
    std::size_t served = 0;
    for (const char* host : {"127.0.0.1", "localhost", "LocalHost", "LOCALHOST", "lOcAlHoSt"}) {
        SCOPED_TRACE(host);
        EXPECT_EQ(client.QueryWhois(host, "example.com"), "here");
        EXPECT_EQ(server.Accepted(), ++served);
    }
}

// A name other than localhost that the hosts file maps to 127.0.0.1, if there is one.
std::optional<std::string> HostsFileNameForLoopback() {
    std::ifstream hosts("/etc/hosts");
    for (std::string line; std::getline(hosts, line);) {
        std::istringstream fields(line);
        std::string address;
        fields >> address;
        if (address != "127.0.0.1") {
            continue;
        }
        for (std::string name; fields >> name && name[0] != '#';) {
            std::string lower = name;
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            if (lower != "localhost") {
                return name;
            }
        }
    }
    return std::nullopt;
}

TEST(WhoisClientTest, LooksOtherNamesUpInTheNameService) {
    const auto name = HostsFileNameForLoopback();
    if (!name) {
        GTEST_SKIP() << "/etc/hosts maps no name but localhost to 127.0.0.1";
    }
    LoopbackWhoisServer server(Behaviour::Answer("found by name"));
    WhoisClient client(SettingsFor(server.Port()));
    EXPECT_EQ(client.QueryWhois(*name, "example.com"), "found by name");
}

// HoldOpen sends its text (10 bytes here) and keeps the connection open until Release. Waiting for
// 10 bytes puts the first exchange in the middle of receiving. The second exchange must fail
// within kPrompt without connecting, and the first must still finish with its full text.
TEST(WhoisClientTest, SecondExchangeWhileOneWaitsFailsAtOnce) {
    LoopbackWhoisServer server(Behaviour::HoldOpen("first part"));
    WhoisClient client(SettingsFor(server.Port()));
    ProgressLog log;
    client.SetProgressHandler(log.Handler());
    auto first = ExchangeInBackground(client, kServer);
    ASSERT_TRUE(log.WaitFor([](const LookupProgress& p) { return p.bytesReceived == 10; }));
    EXPECT_TRUE(ExchangeRunning(client));

    const auto started = Clock::now();
    const Outcome second = Exchange(client, kServer);
    EXPECT_EQ(second.failure, WhoisFailure::AlreadyConnected) << second.message;
    EXPECT_FALSE(second.message.empty());
    EXPECT_LT(second.ended - started, kPrompt);
    EXPECT_EQ(server.Accepted(), 1U);
    EXPECT_TRUE(ExchangeRunning(client));

    server.Release();
    const Outcome outcome = first.get();
    EXPECT_EQ(outcome.answer, "first part") << outcome.message;
    EXPECT_FALSE(ExchangeRunning(client));
}

// After Connecting is reported, the 20 ms sleep lets the connect to the unanswered address start
// waiting before Stop. The last query shows that the stop does not carry over to the next
// exchange.
TEST(WhoisClientTest, StopBeforeTheConnectionIsMadeFailsWithStopped) {
    LoopbackWhoisServer server(Behaviour::Answer("after the stop"));
    const UnansweredListener unanswered(kUnanswered, server.Port());
    WhoisClient client(SettingsFor(server.Port()));
    ProgressLog log;
    client.SetProgressHandler(log.Handler());
    auto exchange = ExchangeInBackground(client, kUnanswered);
    ASSERT_TRUE(
        log.WaitFor([](const LookupProgress& p) { return p.phase == LookupPhase::Connecting; }));
    std::this_thread::sleep_for(20ms);

    const auto stopped = Clock::now();
    client.Stop();
    const Outcome outcome = exchange.get();
    EXPECT_EQ(outcome.failure, WhoisFailure::Stopped) << outcome.message;
    EXPECT_LT(outcome.ended - stopped, kPrompt);
    EXPECT_FALSE(ExchangeRunning(client));
    EXPECT_EQ(client.QueryWhois(kServer, "example.com"), "after the stop");
}

// The held-open server has sent all 512 bytes. Stop must then return them as the answer rather
// than as a failure, within kPrompt.
TEST(WhoisClientTest, StopWhileReadingReturnsTheBytesSoFar) {
    LoopbackWhoisServer server(Behaviour::HoldOpen(EveryByte(2)));
    WhoisClient client(SettingsFor(server.Port()));
    ProgressLog log;
    client.SetProgressHandler(log.Handler());
    auto exchange = ExchangeInBackground(client, kServer);
    ASSERT_TRUE(log.WaitFor([](const LookupProgress& p) { return p.bytesReceived == 512; }));
    std::this_thread::sleep_for(20ms);

    const auto stopped = Clock::now();
    client.Stop();
    const Outcome outcome = exchange.get();
    EXPECT_EQ(outcome.answer, EveryByte(2)) << outcome.message;
    EXPECT_LT(outcome.ended - stopped, kPrompt);
    EXPECT_FALSE(ExchangeRunning(client));
}

// Stops made while nothing runs, even twice in a row, must not cut the next exchange short.
TEST(WhoisClientTest, StopWithNothingRunningLeavesTheNextExchangeAlone) {
    const std::string answer = Pattern(60'000);
    LoopbackWhoisServer server(Behaviour::Chunked(answer, 10'000, 5ms));
    WhoisClient client(SettingsFor(server.Port()));
    client.Stop();
    client.Stop();
    EXPECT_TRUE(client.QueryWhois(kServer, "before") == answer);
    client.Stop();
    EXPECT_TRUE(client.QueryWhois(kServer, "after") == answer);
}

// An owner going away raises its flag and then stops the client, as the front does.
TEST(WhoisClientTest, TheOwnersStopEndsTheRunningExchangeAndRefusesLaterOnes) {
    LoopbackWhoisServer server(Behaviour::HoldOpen("partial"));
    WhoisClient client(SettingsFor(server.Port()));
    ProgressLog log;
    client.SetProgressHandler(log.Handler());
    StopFlag shutDown;
    auto exchange = ExchangeInBackground(client, kServer, &shutDown);
    ASSERT_TRUE(log.WaitFor([](const LookupProgress& p) { return p.bytesReceived == 7; }));

    // The flag is raised before Stop. A later exchange given the same flag must fail as Stopped
    // without connecting, which is why Accepted stays at 1.
    shutDown.Request();
    client.Stop();
    EXPECT_EQ(exchange.get().answer, "partial");
    const Outcome later = Exchange(client, kServer, "example.com", &shutDown);
    EXPECT_EQ(later.failure, WhoisFailure::Stopped) << later.message;
    EXPECT_EQ(server.Accepted(), 1U);
}

// A second thread calls Stop in a loop while 100 exchanges run for each host. Every outcome must
// be either a prefix of the answer or a Stopped failure, never another failure or bytes that were
// not sent.
TEST(WhoisClientTest, StopRacingWithExchangesEitherCutsOrMisses) {
    const std::string answer = Pattern(20'000);
    LoopbackWhoisServer server(Behaviour::Chunked(answer, 2'000));
    WhoisClient client(SettingsFor(server.Port()));
    // A looked-up name lets some stops land while the name service is still being asked.
    std::vector<std::string> hosts = {kServer};
    if (const auto name = HostsFileNameForLoopback()) {
        hosts.push_back(*name);
    }
    // Atomic, because the stopper thread reads it while this thread sets it.
    std::atomic<bool> done{false};
    std::thread stopper([&] {
        while (!done) {
            client.Stop();
            std::this_thread::yield();
        }
    });
    for (const auto& host : hosts) {
        for (int round = 0; round < 100; ++round) {
            const Outcome outcome = Exchange(client, host);
            if (outcome.answer) {
                EXPECT_TRUE(answer.starts_with(*outcome.answer)) << host << " " << round;
            } else {
                EXPECT_EQ(outcome.failure, WhoisFailure::Stopped) << outcome.message;
            }
        }
    }
    done = true;
    stopper.join();
    EXPECT_FALSE(ExchangeRunning(client));
}

// Reports must start with Resolving, Connecting and Receiving at 0 bytes, then rise strictly and
// end at the answer size. The host is reported exactly as given, case included.
TEST(WhoisClientTest, ReportsPhasesThenBytesAsTheyArrive) {
    const std::string answer = Pattern(100'000);
    LoopbackWhoisServer server(Behaviour::Chunked(answer, 10'000, 2ms));
    WhoisClient client(SettingsFor(server.Port()));
    ProgressLog log;
    client.SetProgressHandler(log.Handler());
    EXPECT_TRUE(client.QueryWhois("LocalHost", "example.com") == answer);

    const auto reports = log.Reports();
    // Ensures the three opening reports plus at least one data report exist before indexing into
    // them.
    ASSERT_GE(reports.size(), 4U);
    const LookupPhase opening[] = {LookupPhase::Resolving, LookupPhase::Connecting,
                                   LookupPhase::Receiving};
    for (std::size_t i = 0; i < std::size(opening); ++i) {
        EXPECT_EQ(reports[i].phase, opening[i]) << i;
        EXPECT_EQ(reports[i].bytesReceived, 0U) << i;
    }
    for (std::size_t i = std::size(opening); i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].phase, LookupPhase::Receiving) << i;
        EXPECT_GT(reports[i].bytesReceived, reports[i - 1].bytesReceived) << i;
    }
    EXPECT_EQ(reports.back().bytesReceived, answer.size());
    for (const auto& report : reports) {
        EXPECT_EQ(report.host, "LocalHost");
    }
}

// Counts descriptors before and after one exchange of each failure kind. Once the server and
// listener have closed at the end of the inner block, only the client's own descriptors may remain
// open, and destroying the client must close those too.
TEST(WhoisClientTest, FailedExchangesLeaveNoDescriptorOpen) {
    WhoisSettings settings;
    settings.connectTimeout = 200ms;
    settings.answerLimit = kMiB;
    std::optional<WhoisClient> client;
    const std::size_t before = OpenDescriptors();
    // The client keeps descriptors of its own for its whole life; the exchanges may add none.
    std::size_t clientOwn = 0;
    {
        LoopbackWhoisServer server(Behaviour::ResetAfter("cut"));
        const UnansweredListener unanswered(kUnanswered, server.Port());
        // Set here because the server's port is known only inside the block.
        settings.port = server.Port();
        const std::size_t withoutClient = OpenDescriptors();
        client.emplace(settings);
        clientOwn = OpenDescriptors() - withoutClient;
        EXPECT_EQ(Exchange(*client, kServer).failure, WhoisFailure::Receive);
        EXPECT_EQ(Exchange(*client, kNobody).failure, WhoisFailure::Connect);
        EXPECT_EQ(Exchange(*client, kUnanswered).failure, WhoisFailure::TimedOut);
        EXPECT_EQ(Exchange(*client, "no-such-host.invalid").failure, WhoisFailure::Resolve);
        server.SetBehaviour(Behaviour::Answer(Pattern(2 * kMiB)));
        EXPECT_EQ(Exchange(*client, kServer).failure, WhoisFailure::TooLarge);
    }
    EXPECT_EQ(OpenDescriptors(), before + clientOwn);
    client.reset();
    EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
}  // namespace quenbrook
