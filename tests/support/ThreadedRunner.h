#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "lookup/BackgroundRunner.h"

namespace quenbrook::test {

// Jobs run on threads of their own; their completions wait in a queue until the test thread
// runs them, as the window's event loop would.
class ThreadedRunner final : public BackgroundRunner {
public:
    ThreadedRunner() = default;
    ThreadedRunner(const ThreadedRunner&) = delete;
    ThreadedRunner& operator=(const ThreadedRunner&) = delete;

    ~ThreadedRunner() override {
        for (std::thread& worker : workers_) {
            worker.join();
        }
    }

    void Run(std::function<void()> job, std::function<void()> completion) override {
        workers_.emplace_back([this, job = std::move(job), completion = std::move(completion)] {
            job();
            const std::lock_guard lock(mutex_);
            completions_.push_back(completion);
            arrived_.notify_all();
        });
    }

    // Runs the oldest waiting completion on the calling thread; false if none came in time.
    bool RunNextCompletion(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        std::function<void()> completion;
        {
            std::unique_lock lock(mutex_);
            if (!arrived_.wait_for(lock, timeout, [this] { return !completions_.empty(); })) {
                return false;
            }
            completion = std::move(completions_.front());
            completions_.pop_front();
        }
        completion();
        return true;
    }

    // Posted tasks wait apart from the completions, until RunPosted.
    void Post(std::function<void()> task) override {
        const std::lock_guard lock(mutex_);
        posted_.push_back(std::move(task));
    }

    // Runs posted tasks on the calling thread as they come until `done`; false if it never is.
    bool RunPostedUntil(const std::function<bool()>& done,
                        std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            RunPosted();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Runs the tasks posted so far on the calling thread; returns how many ran.
    std::size_t RunPosted() {
        std::deque<std::function<void()>> posted;
        {
            const std::lock_guard lock(mutex_);
            posted.swap(posted_);
        }
        for (const std::function<void()>& task : posted) {
            task();
        }
        return posted.size();
    }

    std::size_t WaitingCompletions() const {
        const std::lock_guard lock(mutex_);
        return completions_.size();
    }

private:
    std::vector<std::thread> workers_;
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<std::function<void()>> completions_;
    std::deque<std::function<void()>> posted_;
};

}  // namespace quenbrook::test
