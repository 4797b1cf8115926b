/*
 * Runs a small state machine for the pointed-at target: Idle with no target, Waiting until a delay
 * passes, Showing until the hide pause passes, and Done once hidden or dismissed, until the target
 * changes. Each call returns the action the owner must carry out and may move deadline_, which
 * Deadline reports only while Waiting or Showing.
 */
#include "hint/HintTiming.h"

namespace quenbrook::ui {

HintTiming::HintTiming(HintIntervals intervals) : intervals_(intervals) {}

HintAction HintTiming::PointerOver(Target target, Time now) {
    if (target == target_) {
        return HintAction::None;
    }
    const bool wasShowing = phase_ == Phase::Showing;
    if (wasShowing) {
        // Leaving a shown hint opens the grace window, so a target reached within reshowGrace
        // waits only nextDelay.
        graceUntil_ = now + intervals_.reshowGrace;
    }
    target_ = target;
    if (target_ == nullptr) {
        phase_ = Phase::Idle;
    } else {
        // For example, firstDelay 500 at now 1000 sets the deadline to 1500, and while browsing it
        // is 1025.
        const bool browsing = wasShowing || (graceUntil_ && now < *graceUntil_);
        phase_ = Phase::Waiting;
        deadline_ = now + (browsing ? intervals_.nextDelay : intervals_.firstDelay);
    }
    return wasShowing ? HintAction::Hide : HintAction::None;
}

HintAction HintTiming::Dismiss() {
    const bool wasShowing = phase_ == Phase::Showing;
    // Done blocks the current target, because PointerOver ignores a repeat of the same target; a
    // dismiss also ends any grace.
    phase_ = target_ == nullptr ? Phase::Idle : Phase::Done;
    graceUntil_.reset();
    return wasShowing ? HintAction::Hide : HintAction::None;
}

HintAction HintTiming::ShowNow(Target target, Time now) {
    target_ = target;
    phase_ = Phase::Showing;
    deadline_ = now + intervals_.hidePause;
    graceUntil_.reset();
    return HintAction::Show;
}

HintAction HintTiming::Tick(Time now) {
    // A tick before the deadline changes nothing.
    if (now < deadline_) {
        return HintAction::None;
    }
    switch (phase_) {
        case Phase::Waiting:
            phase_ = Phase::Showing;
            // Counted from the moment it really appears, so a late timer cannot shorten it.
            deadline_ = now + intervals_.hidePause;
            return HintAction::Show;
        case Phase::Showing:
            phase_ = Phase::Done;
            return HintAction::Hide;
        case Phase::Idle:
        case Phase::Done:
            break;
    }
    return HintAction::None;
}

std::optional<HintTiming::Time> HintTiming::Deadline() const {
    if (phase_ == Phase::Waiting || phase_ == Phase::Showing) {
        return deadline_;
    }
    return std::nullopt;
}

}  // namespace quenbrook::ui
