#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>

#include "lookup/BackgroundRunner.h"

namespace quenbrook::test {

// Holds each job and its completion until the test lets them run, one after the other on the
// test's thread: a lookup then waits for as long as a test needs, and a test can act before its
// worker has even begun. Posted tasks are held too, apart from the jobs, until RunPosted.
class HeldRunner final : public BackgroundRunner {
public:
    void Run(std::function<void()> job, std::function<void()> completion) override {
        held_.push_back({std::move(job), std::move(completion)});
    }

    // Runs the oldest job and then its completion.
    void RunNext() {
        if (held_.empty()) {
            throw std::logic_error("no job is held");
        }
        auto [job, completion] = std::move(held_.front());
        held_.pop_front();
        job();
        completion();
    }
    std::size_t Held() const { return held_.size(); }

    void Post(std::function<void()> task) override { posted_.push_back(std::move(task)); }
    // Runs the tasks posted so far, oldest first; returns how many ran.
    std::size_t RunPosted() {
        std::deque<std::function<void()>> posted = std::exchange(posted_, {});
        for (const std::function<void()>& task : posted) {
            task();
        }
        return posted.size();
    }

private:
    std::deque<std::pair<std::function<void()>, std::function<void()>>> held_;
    std::deque<std::function<void()>> posted_;
};

}  // namespace quenbrook::test
