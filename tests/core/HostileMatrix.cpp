/*
 * Builds the table of misbehaving WHOIS servers that the hostile-server test runs through, along
 * with the helpers each row needs around its single exchange. HostileRows turns one HostileScale
 * into rows, and SettingsFor must be given that same scale so the client's answer limit and
 * connect timeout match what the rows expect. For each row the caller starts StopperFor before the
 * exchange and calls get() on it afterwards, then passes the collected progress reports to
 * ProgressFaults. HostOf maps a row's Target to the host the client is told to dial.
 */
#include "HostileMatrix.h"

#include "LoopbackSettings.h"

#include <asio/error.hpp>
#include <cstdint>
#include <utility>

namespace quenbrook::test {

using namespace std::chrono_literals;

// The switch names every Target, so the empty string after it is returned only for a value outside
// the enumerators; the .invalid suffix is reserved and never resolves.
std::string HostOf(Target target) {
    switch (target) {
        case Target::Server:
            return "127.0.0.1";
        case Target::Refused:
            return "127.0.0.2";
        case Target::Unanswered:
            return "127.0.0.3";
        case Target::Unresolvable:
            return "no-such-host.invalid";
    }
    return {};
}

// Rows come out in a fixed order, each holding either an answer or a failure; the sizes of the
// bulk rows come from scale, so a soak with smaller figures gets smaller payloads.
std::vector<HostileRow> HostileRows(const HostileScale& scale) {
    const std::string normal = "Domain Name: EXAMPLE.COM\r\nRegistrar: none\nStatus: ok\r\n";
    const std::string drip = Pattern(scale.drippedBytes);
    const std::string singles = Pattern(scale.singleByteChunks);
    const std::string atLimit = Pattern(scale.answerLimit);
    const auto dripDelay = 20ms;

    std::vector<HostileRow> rows;
    const auto answered = [&rows](std::string name, Behaviour behaviour, std::string answer) {
        HostileRow row;
        row.name = std::move(name);
        row.behaviour = std::move(behaviour);
        row.answer = std::move(answer);
        rows.push_back(std::move(row));
        // The pointer is good only until the next push_back may reallocate rows, so each caller
        // sets its extra field within the same statement.
        return &rows.back();
    };
    // Unlike answered, this returns nothing, so failure rows that need a bound set afterwards
    // reach it through rows.back().
    const auto failed = [&rows](std::string name, Behaviour behaviour, Target target,
                                WhoisFailure failure, std::optional<std::error_code> transport) {
        HostileRow row;
        row.name = std::move(name);
        row.behaviour = std::move(behaviour);
        row.target = target;
        row.failure = failure;
        row.transport = transport;
        rows.push_back(std::move(row));
    };

    answered("normal", Behaviour::Answer(normal), normal);
    answered("empty", Behaviour::CloseSilently(), "");
    failed("reset before data", Behaviour::ResetBeforeData(), Target::Server, WhoisFailure::Receive,
           asio::error::connection_reset);
    failed("reset after data", Behaviour::ResetAfter(normal), Target::Server, WhoisFailure::Receive,
           asio::error::connection_reset);
    failed("closed without reading the query", Behaviour::CloseUnread(), Target::Server,
           WhoisFailure::Receive, asio::error::connection_reset);
    // 14 is the length of "partial answer", so the stopper waits for the whole held-open answer
    // and then stops the client.
    answered("never closing, stopped", Behaviour::HoldOpen("partial answer"), "partial answer")
        ->stopAfter = std::size_t{14};
    // There are pauses only between bytes, so with the default 20 bytes the exchange takes at
    // least 19 × 20 ms = 380 ms.
    answered("one byte every 20 ms", Behaviour::Dripped(drip, dripDelay), drip)->atLeast =
        dripDelay * static_cast<int>(scale.drippedBytes - 1);
    answered("single-byte chunks", Behaviour::Chunked(singles, 1), singles)->behaviour.noDelay =
        true;
    // Moving 64 MiB through a ThreadSanitizer build takes several seconds.
    constexpr std::chrono::milliseconds kBulkSlack{60'000};
    // This row and the one after it differ by a single byte: the limit itself is answered, and the
    // limit plus one fails as TooLarge.
    answered("exactly at the answer limit", Behaviour::Answer(atLimit), atLimit)->slack =
        kBulkSlack;
    failed("one byte past the answer limit", Behaviour::Answer(atLimit + "x"), Target::Server,
           WhoisFailure::TooLarge, asio::error::message_size);
    rows.back().slack = kBulkSlack;
    failed("refused port", Behaviour::Answer("unused"), Target::Refused, WhoisFailure::Connect,
           asio::error::connection_refused);
    failed("connect never completes", Behaviour::Answer("unused"), Target::Unanswered,
           WhoisFailure::TimedOut, asio::error::timed_out);
    // A connect that never completes can end only when the connect timeout runs out, which is 300
    // ms at the default scale.
    rows.back().atLeast = scale.connectTimeout;
    // Resolution failures fix no transport code, so the test checks only that some message is
    // present.
    failed("name cannot be resolved", Behaviour::Answer("unused"), Target::Unresolvable,
           WhoisFailure::Resolve, std::nullopt);
    answered("every byte value", Behaviour::Answer(EveryByte(4)), EveryByte(4));
    return rows;
}

// The answer limit is overwritten from the scale because the rows' at-limit and past-limit sizes
// are built from scale.answerLimit.
WhoisSettings SettingsFor(std::uint16_t port, const HostileScale& scale) {
    WhoisSettings settings = SettingsForPort(port, scale.connectTimeout);
    settings.answerLimit = scale.answerLimit;
    return settings;
}

// For a row without stopAfter, the deferred future runs no thread and yields true on get().
// Otherwise a thread waits up to 5 s for the byte count and then stops the client whether or not
// the count arrived. It returns whether the count was reached, so client and log must outlive the
// call to get().
std::future<bool> StopperFor(const HostileRow& row, WhoisClient& client, ProgressLog& log) {
    if (!row.stopAfter) {
        return std::async(std::launch::deferred, [] { return true; });
    }
    return std::async(std::launch::async, [&client, &log, count = *row.stopAfter] {
        const bool reached = log.WaitForBytes(count, 5s);
        client.Stop();
        return reached;
    });
}

// Returns the first fault found, checked in this order: the first report, the host named in each
// report, monotonic phase and byte counts against the previous report, and the final count. The <
// comparison on phase relies on LookupPhase's declared order, and an empty answer still needs a
// final Receiving report at 0 bytes.
std::string ProgressFaults(const std::vector<LookupProgress>& reports, const std::string& host,
                           const std::optional<std::string>& answer) {
    if (reports.empty() || reports.front().phase != LookupPhase::Resolving) {
        return "the first report is not Resolving";
    }
    for (std::size_t i = 0; i < reports.size(); ++i) {
        if (reports[i].host != host) {
            return "report " + std::to_string(i) + " names host " + reports[i].host;
        }
        if (i > 0 && (reports[i].phase < reports[i - 1].phase ||
                      reports[i].bytesReceived < reports[i - 1].bytesReceived)) {
            return "report " + std::to_string(i) + " goes backwards";
        }
    }
    if (answer && (reports.back().phase != LookupPhase::Receiving ||
                   reports.back().bytesReceived != answer->size())) {
        return "the last report does not count the whole answer";
    }
    return {};
}

}  // namespace quenbrook::test
