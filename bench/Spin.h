#pragma once

#include <chrono>

namespace quenbrook::bench {

// Runs the event loop for `duration`. Unlike QTest::qWait, which sleeps 10 ms between rounds,
// this leaves the thread to the event loop throughout, so it never adds a gap of its own.
void Spin(std::chrono::milliseconds duration);

}  // namespace quenbrook::bench
