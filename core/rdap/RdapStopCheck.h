#pragma once

#include "lookup/FailureLines.h"
#include "lookup/StopFlag.h"
#include "rdap/RdapError.h"

namespace quenbrook {

// Looks at a lookup's stop while a body is parsed and rendered. Step() goes in every loop over
// what a server sent and reads the flag once in a stride: the read costs nothing beside the
// work, and a raised flag is seen after at most one stride of it.
class RdapStopCheck {
public:
    explicit RdapStopCheck(const StopFlag* stop) noexcept : stop_(stop) {}

    void Step() {
        if (++steps_ == kStride) {
            steps_ = 0;
            Now();
        }
    }

    const StopFlag* Flag() const noexcept { return stop_; }

    void Now() const {
        if (stop_ != nullptr && stop_->Requested()) {
            throw RdapError(RdapFailure::Stopped, kLookupStopped);
        }
    }

private:
    static constexpr unsigned kStride = 256;
    const StopFlag* stop_;
    unsigned steps_ = 0;
};

}  // namespace quenbrook
