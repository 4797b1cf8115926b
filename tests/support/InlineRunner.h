#pragma once

#include <functional>

#include "lookup/BackgroundRunner.h"

namespace quenbrook::test {

// Runs each job and then its completion on the calling thread, before Run returns.
class InlineRunner final : public BackgroundRunner {
public:
    void Run(std::function<void()> job, std::function<void()> completion) override {
        job();
        completion();
    }
};

}  // namespace quenbrook::test
