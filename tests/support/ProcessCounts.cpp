/*
 * Counts what the process holds by counting entries in its /proc/self folders: one per open
 * descriptor under fd and one per thread under task. DescriptorsSettleAt polls that count until it
 * matches, and DescribeOpenDescriptors lists each descriptor with its link target for the failure
 * message.
 */
#include "ProcessCounts.h"

#include <filesystem>
#include <iterator>
#include <system_error>
#include <thread>

namespace quenbrook::test {

namespace {

std::size_t EntriesIn(const char* folder) {
    // std::distance walks the iterator to its end, so every entry is counted; directory_iterator
    // leaves out "." and "..".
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

// Polls every 2 ms and checks the deadline only after a mismatch, so a count that already matches
// returns true even with a zero limit; only an exact match ends the wait.
bool DescriptorsSettleAt(std::size_t count, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (OpenDescriptors() != count) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::string DescribeOpenDescriptors() {
    std::string description;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code unreadable;
        // A descriptor closed between listing and reading sets the error code instead of throwing,
        // and is shown as "(gone)".
        const auto target = std::filesystem::read_symlink(entry.path(), unreadable);
        description += entry.path().filename().string() + " -> " +
                       (unreadable ? "(gone)" : target.string()) + "\n";
    }
    return description;
}

}  // namespace quenbrook::test
