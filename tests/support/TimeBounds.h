#pragma once

#include <chrono>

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

// The least a hop's silence limit may be where a loopback server of the test's own must be
// heard before it ends: the limit runs from the client's query, and the server's first bytes
// need its thread to be woken, accepted and scheduled. Idle, that takes well under a
// millisecond; beside a full build it was seen to take over 50 ms, and under the sanitizers
// every step of it is several times slower. Ten times that, so that only a server that really
// says nothing is read as silent.
inline constexpr std::chrono::milliseconds kHeardWithin{kInstrumentedBuild ? 2'000 : 500};

// The costliest tables' sizes are divided by this: full size in the plain build, a tenth under
// the sanitizers, where every byte costs many times more. Every assertion holds at both sizes.
inline constexpr int kCostDivisor = kInstrumentedBuild ? 10 : 1;

}  // namespace quenbrook::test
