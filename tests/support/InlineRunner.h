#pragma once

#include <functional>

#include "lookup/BackgroundRunner.h"

namespace quenbrook::test {

// Runs each job and then its completion on the calling thread, before Run returns, and each
// posted task before Post returns.
class InlineRunner final : public BackgroundRunner {
public:
    void Run(std::function<void()> job, std::function<void()> completion) override {
        job();
        completion();
    }
    void Post(std::function<void()> task) override { task(); }
};

}  // namespace quenbrook::test
