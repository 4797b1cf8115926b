#pragma once

#include <chrono>
#include <utility>

namespace quenbrook::bench {

// steady_clock is CLOCK_MONOTONIC on Linux, so its readings also compare across processes.
using Clock = std::chrono::steady_clock;

inline double MillisecondsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

template <typename Work>
double TimeMilliseconds(Work&& work) {
    const Clock::time_point start = Clock::now();
    std::forward<Work>(work)();
    return MillisecondsBetween(start, Clock::now());
}

}  // namespace quenbrook::bench
