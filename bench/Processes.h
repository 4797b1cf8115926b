#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace quenbrook::bench {

// Runs this program again, with `arguments`, and returns what it wrote to its standard output.
// Figures such as start-up time and peak memory need a fresh process of their own. Throws
// std::runtime_error when the child cannot start or ends with a failure.
std::string RunSelf(const std::vector<std::string>& arguments);

// The number after "key=" in a line of key=value fields. Throws when the key is missing.
double FieldOf(const std::string& output, const std::string& key);

// This process's resident memory, from /proc/self/status. The peak is the kernel's high-water
// mark of this address space: unlike getrusage's ru_maxrss, which a child started with
// posix_spawn inherits from its parent's peak, it starts afresh at exec.
std::size_t ResidentBytes();
std::size_t PeakResidentBytes();

// Lowers the high-water mark to the current resident size, so that the next peak is the
// peak of what runs from here. Returns false where the kernel refuses.
bool ResetPeakResident();

}  // namespace quenbrook::bench
