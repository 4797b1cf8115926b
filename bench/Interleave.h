#pragma once

#include <functional>

#include "Samples.h"

namespace quenbrook::bench {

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
