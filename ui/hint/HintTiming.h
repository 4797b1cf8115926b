#pragma once

#include <chrono>
#include <optional>

namespace quenbrook::ui {

struct HintIntervals {
    std::chrono::milliseconds firstDelay{500};
    std::chrono::milliseconds nextDelay{25};
    std::chrono::milliseconds hidePause{5000};
    // After a hint was hidden because the pointer left its control, the next control still
    // counts as "moving from one hint to the next" for this long: the gaps between controls
    // should not cost the user the full first delay again.
    std::chrono::milliseconds reshowGrace{300};
};

enum class HintAction { None, Show, Hide };

// When hints appear and disappear, without timers or widgets: the owner reports where the
// pointer is and what the user did, calls Tick when Deadline() has passed, and carries out the
// returned action. Targets are compared by identity only and never dereferenced.
class HintTiming {
public:
    using Target = const void*;
    using Time = std::chrono::milliseconds;  // on any monotonic scale

    explicit HintTiming(HintIntervals intervals = {});

    // `target` is the hinted control under the pointer, or nullptr over anything else.
    HintAction PointerOver(Target target, Time now);
    // A press, a key or the window losing activation: no hint for the current control until
    // the pointer moves to another one.
    HintAction Dismiss();
    // Asked for from the keyboard: `target`'s hint shows at once, for the usual time.
    HintAction ShowNow(Target target, Time now);
    HintAction Tick(Time now);

    std::optional<Time> Deadline() const;
    Target Current() const { return target_; }
    bool Showing() const { return phase_ == Phase::Showing; }

private:
    enum class Phase { Idle, Waiting, Showing, Done };

    HintIntervals intervals_;
    Target target_ = nullptr;
    Phase phase_ = Phase::Idle;
    Time deadline_{};
    std::optional<Time> graceUntil_;
};

}  // namespace quenbrook::ui
