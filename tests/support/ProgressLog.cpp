/*
 * Handler's callback appends each report under the mutex and wakes every waiter; both waits
 * re-test their condition against the whole log, so a report that came before the wait began still
 * counts. The callback captures this, so the log must outlive every use of the handler.
 */
#include "ProgressLog.h"

#include <algorithm>

namespace quenbrook::test {

WhoisClient::ProgressHandler ProgressLog::Handler() {
    return [this](const LookupProgress& progress) {
        {
            const std::lock_guard lock(mutex_);
            reports_.push_back(progress);
        }
        // Notified after the lock is released, so a woken waiter need not block on it.
        changed_.notify_all();
    };
}

bool ProgressLog::WaitFor(const std::function<bool(const LookupProgress&)>& wanted,
                          std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, timeout,
                             [&] { return std::any_of(reports_.begin(), reports_.end(), wanted); });
}

bool ProgressLog::WaitForBytes(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(
        lock, timeout, [&] { return !reports_.empty() && reports_.back().bytesReceived >= count; });
}

std::vector<LookupProgress> ProgressLog::Reports() const {
    const std::lock_guard lock(mutex_);
    return reports_;
}

}  // namespace quenbrook::test
