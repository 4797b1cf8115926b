#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <utility>

#include "lookup/BackgroundRunner.h"

namespace quenbrook::test {

// Holds each job and its completion until the test lets them run, one after the other on the
// test's thread: a lookup then waits for as long as a test needs, and a test can act before its
// worker has even begun.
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

private:
    std::deque<std::pair<std::function<void()>, std::function<void()>>> held_;
};

}  // namespace quenbrook::test
