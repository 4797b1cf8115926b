#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace quenbrook::test {

// What this process holds now, as the kernel lists it: for tests that nothing is left behind.
std::size_t OpenDescriptors();
std::size_t RunningThreads();

// Waits until the process holds `count` descriptors again. A count of the whole process moves
// with more than the code under test: the far end of a loopback connection closes a moment
// after the near one, and the name lookup's thread (left to end on its own) may still hold the
// resolver's socket. A descriptor that was left open never settles, so the wait fails.
bool DescriptorsSettleAt(std::size_t count, std::chrono::milliseconds limit);

// Each open descriptor and what it refers to, for the message of a count that did not settle.
std::string DescribeOpenDescriptors();

}  // namespace quenbrook::test
