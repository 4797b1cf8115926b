#pragma once

#include <chrono>
#include <cstddef>
#include <future>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "LoopbackWhoisServer.h"
#include "ProgressLog.h"
#include "TestBytes.h"
#include "lookup/LookupProgress.h"
#include "whois/WhoisClient.h"
#include "whois/WhoisError.h"
#include "whois/WhoisSettings.h"

namespace quenbrook::test {

// Where a row's exchange is sent. Only the server's own address has the test server behind it;
// the others sit on the same port so that the port setting alone decides nothing.
enum class Target { Server, Refused, Unanswered, Unresolvable };

std::string HostOf(Target target);

// One misbehaving server and the exact end the exchange with it must come to.
struct HostileRow {
    std::string name;
    Behaviour behaviour;
    Target target = Target::Server;
    // Exactly one of answer and failure is set.
    std::optional<std::string> answer;
    std::optional<WhoisFailure> failure;
    // The transport's error the failure carries, where the row fixes it.
    std::optional<std::error_code> transport;
    // The server never closes: the exchange is stopped from another thread once this many
    // bytes have arrived.
    std::optional<std::size_t> stopAfter;
    // The least the exchange can take, given the server's pauses, and the most beyond that: in
    // every build, several times what the sanitizer builds take.
    std::chrono::milliseconds atLeast{0};
    std::chrono::milliseconds slack{3'000};
};

// How big the rows are: the full figures for the matrix, smaller ones where a soak repeats the
// rows thousands of times. The answer limit is the one the client under test uses.
struct HostileScale {
    std::size_t answerLimit = WhoisSettings{}.answerLimit;
    std::size_t drippedBytes = 20;
    std::size_t singleByteChunks = 40'000;
    std::chrono::milliseconds connectTimeout{300};
};

std::vector<HostileRow> HostileRows(const HostileScale& scale);

WhoisSettings SettingsFor(std::uint16_t port, const HostileScale& scale);

// Stops the client from a thread of its own once the row's stop point is reached; does nothing
// for rows whose server ends the exchange itself. The result says whether the point was reached.
std::future<bool> StopperFor(const HostileRow& row, WhoisClient& client, ProgressLog& log);

// What is wrong with the reports of one exchange that ended with `answer` (nothing on failure),
// or empty if nothing is: phases in order, bytes that only grow, the host as given.
std::string ProgressFaults(const std::vector<LookupProgress>& reports, const std::string& host,
                           const std::optional<std::string>& answer);

}  // namespace quenbrook::test
