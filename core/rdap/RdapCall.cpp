/*
 * Helpers the RDAP clients share for one call. One turns a guard's refusal into the RdapError
 * thrown. The other makes the transfer's report callback, which records where the call is and
 * forwards progress.
 */
#include "rdap/RdapCall.h"

#include <cstdint>
#include <string>
#include <utility>

#include "lookup/FailureLines.h"
#include "rdap/RdapError.h"

namespace quenbrook {

void RefuseRdapCall(CallGuard::Refusal refusal, RdapStepPlace& place) {
    // Busy leaves `place` alone, since it belongs to the call still running.
    if (refusal == CallGuard::Refusal::Busy) {
        throw RdapError(RdapFailure::Busy, "Another RDAP lookup is still running.");
    }
    place = {};
    throw RdapError(RdapFailure::Stopped, kLookupStopped);
}

RdapTransfer::Report RdapProgressReport(std::function<void(const LookupProgress&)> progress,
                                        RdapStepPlace& place) {
    return [progress = std::move(progress), &place](RdapPhase phase, const std::string& host,
                                                    std::uint64_t bytes) {
        // `place` is held by reference and updated on every report, with or without a handler, so
        // it must outlive the report.
        place = RdapStepPlace{host, phase};
        if (progress) {
            // Bootstrap and the connection to a server read the same to the user: the server
            // is asked.
            progress(LookupProgress{
                phase == RdapPhase::Receiving ? LookupPhase::Receiving : LookupPhase::Asking, host,
                bytes});
        }
    };
}

}  // namespace quenbrook
