#pragma once

namespace quenbrook::test {

// The sanitizer builds run every path the plain build runs, several times slower and at a pace
// that depends on how much memory each call touches. A bound written for the plain build's
// clock holds there, and in the bench; under the sanitizers a test still checks the behaviour
// and leaves only the clock unchecked.
#ifdef QUENBROOK_INSTRUMENTED_BUILD
inline constexpr bool kInstrumentedBuild = true;
#else
inline constexpr bool kInstrumentedBuild = false;
#endif

}  // namespace quenbrook::test
