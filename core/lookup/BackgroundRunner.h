#pragma once

#include <functional>

namespace quenbrook {

// Runs a job away from the owner's thread, then its completion back on the owner's thread, so
// that a window never waits on a server.
class BackgroundRunner {
public:
    virtual ~BackgroundRunner() = default;
    virtual void Run(std::function<void()> job, std::function<void()> completion) = 0;
    // From any thread: runs `task` on the owner's thread, after what is already queued there.
    // A task still queued when the runner goes is dropped with it.
    virtual void Post(std::function<void()> task) = 0;
};

}  // namespace quenbrook
