#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>

#include "FoundBusy.h"
#include "HostileMatrix.h"
#include "LoopbackWhoisServer.h"
#include "ProcessCounts.h"
#include "TimeBounds.h"
#include "whois/WhoisClient.h"
#include "whois/WhoisError.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::Behaviour;
using test::DescribeOpenDescriptors;
using test::DescriptorsSettleAt;
using test::HostileRow;
using test::HostileScale;
using test::HostOf;
using test::LoopbackWhoisServer;
using test::OpenDescriptors;
using test::Target;

struct Outcome {
    std::optional<std::string> answer;
    std::optional<WhoisFailure> failure;
    std::string message;
};

Outcome Exchange(WhoisClient& client, const std::string& host) {
    Outcome outcome;
    try {
        outcome.answer = client.QueryWhois(host, "example.com");
    } catch (const WhoisError& error) {
        outcome.failure = error.Kind();
        outcome.message = error.what();
    }
    return outcome;
}

// The matrix at full size in the plain build and at a tenth of it under the sanitizers, where
// moving its 64 MiB answers and its 40,000 one-byte segments through the instrumented client is
// most of the run.
HostileScale TestScale() {
    HostileScale scale;
    scale.answerLimit /= test::kCostDivisor;
    scale.singleByteChunks /= test::kCostDivisor;
    return scale;
}

void ExpectTheRowsOutcome(const HostileRow& row, const Outcome& outcome) {
    if (row.answer) {
        ASSERT_TRUE(outcome.answer.has_value()) << outcome.message;
        EXPECT_EQ(outcome.answer->size(), row.answer->size());
        EXPECT_TRUE(*outcome.answer == *row.answer);
        return;
    }
    EXPECT_FALSE(outcome.answer.has_value());
    EXPECT_EQ(outcome.failure, row.failure) << outcome.message;
    EXPECT_FALSE(outcome.message.empty());
    if (row.transport) {
        EXPECT_EQ(outcome.message, row.transport->message());
    }
}

// Every row against one client and one server: the exact outcome, the progress it reported,
// every descriptor the exchange opened closed again once it has ended, and the same client
// answering the next exchange normally.
TEST(HostileServerTest, EveryRowEndsExactlyAndLeavesTheClientAsItFoundIt) {
    const HostileScale scale = TestScale();
    for (const HostileRow& row : test::HostileRows(scale)) {
        SCOPED_TRACE(row.name);
        LoopbackWhoisServer server(row.behaviour);
        const test::UnansweredListener unanswered(HostOf(Target::Unanswered), server.Port());
        WhoisClient client(test::SettingsFor(server.Port(), scale));
        test::ProgressLog log;
        client.SetProgressHandler(log.Handler());
        const std::size_t before = OpenDescriptors();

        const std::string host = HostOf(row.target);
        auto stopper = test::StopperFor(row, client, log);
        const auto started = Clock::now();
        const Outcome outcome = Exchange(client, host);
        const auto took = Clock::now() - started;
        EXPECT_TRUE(stopper.get()) << "the stop point was never reached";

        ExpectTheRowsOutcome(row, outcome);
        EXPECT_GE(took, row.atLeast);
        EXPECT_LT(took, row.atLeast + row.slack);
        EXPECT_EQ(test::ProgressFaults(log.Reports(), host, outcome.answer), "");
        EXPECT_FALSE(test::FoundBusy<WhoisError>(
            [&](const StopFlag* stop) { client.QueryWhois(host, "example.com", stop); },
            WhoisFailure::AlreadyConnected));
        if (row.target == Target::Server && row.behaviour.readQuery) {
            EXPECT_EQ(server.ReceivedQueries(), std::vector<std::string>{"example.com\r\n"});
        }
        // 5 s is thousands of times the step it waits for, for a loaded machine.
        EXPECT_TRUE(server.WaitForClosed(server.Accepted(), 5s));
        EXPECT_TRUE(DescriptorsSettleAt(before, 5s))
            << before << " were open before, now " << DescribeOpenDescriptors();

        server.SetBehaviour(Behaviour::Answer("next answer"));
        EXPECT_EQ(client.QueryWhois(HostOf(Target::Server), "example.com"), "next answer");
        EXPECT_TRUE(server.WaitForClosed(server.Accepted(), 5s));
        EXPECT_TRUE(DescriptorsSettleAt(before, 5s))
            << before << " were open before, now " << DescribeOpenDescriptors();
    }
}

// The drip feed must reach the client as separate receives, or the row would prove nothing
// about an answer that trickles in. Two bytes merge into one receive only when the client is
// not woken between them: the pause between bytes is ten times the 20 ms by which a loaded
// machine may be late to wake it.
TEST(HostileServerTest, ADrippedAnswerArrivesInManyReceives) {
    const HostileScale scale;
    LoopbackWhoisServer server(Behaviour::Dripped(test::Pattern(10), 200ms));
    WhoisClient client(test::SettingsFor(server.Port(), scale));
    test::ProgressLog log;
    client.SetProgressHandler(log.Handler());
    EXPECT_EQ(client.QueryWhois(HostOf(Target::Server), "example.com"), test::Pattern(10));
    std::size_t receives = 0;
    for (const auto& report : log.Reports()) {
        receives += report.bytesReceived > 0 ? 1 : 0;
    }
    EXPECT_EQ(receives, 10U);
}

}  // namespace
}  // namespace quenbrook
