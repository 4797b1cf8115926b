#pragma once

#include <cstddef>

namespace quenbrook::test {

// What this process holds now, as the kernel lists it: for tests that nothing is left behind.
std::size_t OpenDescriptors();
std::size_t RunningThreads();

}  // namespace quenbrook::test
