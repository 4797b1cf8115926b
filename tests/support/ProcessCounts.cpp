#include "ProcessCounts.h"

#include <filesystem>
#include <iterator>

namespace quenbrook::test {

namespace {

std::size_t EntriesIn(const char* folder) {
    return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(folder),
                                                  std::filesystem::directory_iterator{}));
}

}  // namespace

std::size_t OpenDescriptors() {
    return EntriesIn("/proc/self/fd");
}

std::size_t RunningThreads() {
    return EntriesIn("/proc/self/task");
}

}  // namespace quenbrook::test
