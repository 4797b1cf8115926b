/*
 * Computes interpolated quantiles of a sample set, and gathers paired timings of two sides with
 * the running order swapped every repetition.
 */
#include "Measurement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quenbrook::bench {

double Samples::Quantile(double q) const {
    if (values_.empty()) {
        return 0.0;
    }
    // Sorting a copy leaves insertion order intact, at the cost of one sort per quantile call.
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    // rank spans 0 to n-1. With values 1,2,3,4 and q = 0.25, rank is 0.75, below is 0, above is 1
    // and weight is 0.75, giving 1 + (2 - 1) * 0.75 = 1.75.
    const double rank = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    // The clamp lets q = 1 read the last value without running past the end.
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * weight;
}

PairedSamples Interleave(int repetitions, int warmUps, const MeasuredRun& ours,
                         const MeasuredRun& reference) {
    for (int i = 0; i < warmUps; ++i) {
        ours();
        reference();
    }
    PairedSamples samples;
    for (int i = 0; i < repetitions; ++i) {
        if (i % 2 == 0) {
            samples.ours.Add(ours());
            samples.reference.Add(reference());
        } else {
            samples.reference.Add(reference());
            samples.ours.Add(ours());
        }
    }
    return samples;
}

}  // namespace quenbrook::bench
