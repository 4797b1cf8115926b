#include "lookup/CallGuard.h"

#include <utility>

namespace quenbrook {

std::optional<CallGuard::Refusal> CallGuard::Begin(const StopFlag* stop) {
    const std::lock_guard lock(mutex_);
    if (busy_) {
        return Refusal::Busy;
    }
    if (stop != nullptr && stop->Requested()) {
        return Refusal::Stopped;
    }
    busy_ = true;
    ownerStop_ = stop;
    ownStop_ = std::make_shared<StopFlag>();
    return std::nullopt;
}

void CallGuard::End() {
    const std::lock_guard lock(mutex_);
    busy_ = false;
    ownerStop_ = nullptr;
    stopStep_ = nullptr;
}

bool CallGuard::Arm(std::function<void()> stop) {
    const std::lock_guard lock(mutex_);
    if (ownStop_->Requested() || (ownerStop_ != nullptr && ownerStop_->Requested())) {
        return false;
    }
    stopStep_ = std::move(stop);
    return true;
}

bool CallGuard::StopRequested() const {
    const std::lock_guard lock(mutex_);
    return ownStop_->Requested() || (ownerStop_ != nullptr && ownerStop_->Requested());
}

const StopFlag* CallGuard::OwnFlag() const {
    const std::lock_guard lock(mutex_);
    return ownStop_.get();
}

void CallGuard::Stop() {
    const std::lock_guard lock(mutex_);
    if (!busy_) {
        return;
    }
    ownStop_->Request();
    if (stopStep_) {
        stopStep_();
    }
}

}  // namespace quenbrook
