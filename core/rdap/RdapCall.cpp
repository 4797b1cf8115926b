#include "rdap/RdapCall.h"

#include <cstdint>
#include <string>
#include <utility>

#include "lookup/FailureLines.h"
#include "rdap/RdapError.h"

namespace quenbrook {

void RefuseRdapCall(CallGuard::Refusal refusal) {
    if (refusal == CallGuard::Refusal::Busy) {
        throw RdapError(RdapFailure::Busy, "Another RDAP lookup is still running.");
    }
    throw RdapError(RdapFailure::Stopped, kLookupStopped);
}

RdapTransfer::Report RdapProgressReport(std::function<void(const RdapProgress&)> progress) {
    return [progress = std::move(progress)](RdapPhase phase, const std::string& host,
                                            std::uint64_t bytes) {
        if (progress) {
            progress(RdapProgress{phase, host, bytes});
        }
    };
}

}  // namespace quenbrook
