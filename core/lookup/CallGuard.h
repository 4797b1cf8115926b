#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "lookup/StopFlag.h"

namespace quenbrook {

// The one running call of a client, shared with Stop on other threads: whether a call runs, the
// owner's stop flag it was armed with at its start, a flag of its own that Stop raises, and the
// action that ends whatever step of it waits. The owner raises its flag before it calls Stop,
// and both are read under the lock Stop takes: either Stop finds the call running, or the call
// finds the flag raised, so a stop pressed while the worker was still on its way is never lost.
class CallGuard {
public:
    enum class Refusal { Stopped, Busy };

    // Marks a call running for its lifetime, unless another call runs or the owner's `stop` is
    // raised already: `refuse` is then called with why, and must throw. Neither reaches the
    // network, so a call with a raised flag tells whether another one runs.
    class Call {
    public:
        template <typename Refuse>
        Call(CallGuard& guard, const StopFlag* stop, Refuse refuse) : guard_(guard) {
            if (const std::optional<Refusal> refusal = guard.Begin(stop)) {
                refuse(*refusal);
            }
        }
        ~Call() { guard_.End(); }
        Call(const Call&) = delete;
        Call& operator=(const Call&) = delete;

    private:
        CallGuard& guard_;
    };

    // From the call's thread: `stop` is what ends the step that starts now, until the call
    // ends or another is armed. False, with nothing armed, when a stop has come already.
    bool Arm(std::function<void()> stop);
    // From the call's thread: whether the owner or Stop has stopped the call.
    bool StopRequested() const;
    // The call's own flag, raised by Stop, for a client the call asks in turn; valid while the
    // call runs.
    const StopFlag* OwnFlag() const;

    // From any thread: stops the running call, if any.
    void Stop();

private:
    std::optional<Refusal> Begin(const StopFlag* stop);
    void End();

    mutable std::mutex mutex_;
    bool busy_ = false;
    const StopFlag* ownerStop_ = nullptr;
    // A new one for each call, so that a stop meant for one never reaches the next.
    std::shared_ptr<StopFlag> ownStop_;
    std::function<void()> stopStep_;
};

}  // namespace quenbrook
