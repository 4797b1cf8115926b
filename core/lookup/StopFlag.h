#pragma once

#include <atomic>

namespace quenbrook {

// A stop asked for one lookup. The owner arms it on its own thread when the lookup starts and
// raises it on Stop; the worker checks it when its client begins and while it renders, so a
// stop pressed before the worker has reached the client, or after the transfer has ended, is
// never lost.
class StopFlag {
public:
    void Request() noexcept { requested_.store(true, std::memory_order_release); }
    bool Requested() const noexcept { return requested_.load(std::memory_order_acquire); }

private:
    std::atomic<bool> requested_{false};
};

}  // namespace quenbrook
