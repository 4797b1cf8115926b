#pragma once

#include <cstddef>

namespace quenbrook::bench {

// This process's resident memory, from /proc/self/status. The peak is the kernel's high-water
// mark of this address space: unlike getrusage's ru_maxrss, which a child started with
// posix_spawn inherits from its parent's peak, it starts afresh at exec.
std::size_t ResidentBytes();
std::size_t PeakResidentBytes();

// Lowers the high-water mark to the current resident size, so that the next peak is the
// peak of what runs from here. Returns false where the kernel refuses.
bool ResetPeakResident();

}  // namespace quenbrook::bench
