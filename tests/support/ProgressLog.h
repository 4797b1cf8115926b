#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

#include "lookup/LookupProgress.h"
#include "whois/WhoisClient.h"

namespace quenbrook::test {

// Collects progress reports from the exchange's thread and lets another thread wait for one.
class ProgressLog {
public:
    WhoisClient::ProgressHandler Handler();
    // Until any report so far is `wanted`.
    bool WaitFor(const std::function<bool(const LookupProgress&)>& wanted,
                 std::chrono::milliseconds timeout = std::chrono::seconds(5));
    // Until the latest report counts at least `count` bytes.
    bool WaitForBytes(std::size_t count, std::chrono::milliseconds timeout);
    std::vector<LookupProgress> Reports() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<LookupProgress> reports_;
};

}  // namespace quenbrook::test
