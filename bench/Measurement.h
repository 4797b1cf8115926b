#pragma once

#include <chrono>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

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

// Times `work` and returns the milliseconds once `brought` has found in what it returned what
// the sample is of: work that brought something else measured another thing, so `failure` is
// thrown instead. The check is not timed; what the work returned lives until after it.
template <typename Work, typename Brought>
double TimeChecked(Work&& work, Brought&& brought, const char* failure) {
    std::invoke_result_t<Work&> result{};
    const double ms = TimeMilliseconds([&] { result = work(); });
    if (!std::forward<Brought>(brought)(std::as_const(result))) {
        throw std::runtime_error(failure);
    }
    return ms;
}

// Repeated measurements of one thing. The median is the figure reported; the quartiles give
// its spread, which on a shared machine says more than a mean and a deviation would.
class Samples {
public:
    void Add(double value) { values_.push_back(value); }
    int Count() const { return static_cast<int>(values_.size()); }

    double Median() const { return Quantile(0.5); }
    double LowerQuartile() const { return Quantile(0.25); }
    double UpperQuartile() const { return Quantile(0.75); }

    // Linear interpolation between the two nearest ranks; 0 when there are no values.
    double Quantile(double q) const;

private:
    std::vector<double> values_;
};

struct PairedSamples {
    Samples ours;
    Samples reference;
};

// One run of one side: does its own untimed preparation and returns the milliseconds (or
// whatever unit the scenario reports) of the part that counts.
using MeasuredRun = std::function<double()>;

// Runs both sides in turn, the order swapped every repetition, so that a machine that gets
// busier or quieter during the run moves both sides alike instead of tilting the ratio.
// Warm-up runs of each side come first and are not kept.
PairedSamples Interleave(int repetitions, int warmUps, const MeasuredRun& ours,
                         const MeasuredRun& reference);

}  // namespace quenbrook::bench
