#pragma once

#include <functional>
#include <system_error>

#include "lookup/BackgroundRunner.h"

namespace quenbrook::test {

// Runs each job and then its completion on the calling thread, before Run returns, and each
// posted task before Post returns.
class InlineRunner final : public BackgroundRunner {
public:
    void Run(std::function<void()> job, std::function<void()> completion) override {
        if (failNextStart_) {
            failNextStart_ = false;
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        job();
        completion();
    }
    void Post(std::function<void()> task) override { task(); }

    // The next job is not started, as on a system with no threads left.
    void FailNextStart() { failNextStart_ = true; }

private:
    bool failNextStart_ = false;
};

}  // namespace quenbrook::test
