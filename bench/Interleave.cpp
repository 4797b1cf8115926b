/*
 * Collects paired samples: untimed warm-ups of both sides first, then each repetition times both
 * sides, ours first on even repetitions and reference first on odd ones.
 */
#include "Interleave.h"

namespace quenbrook::bench {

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
