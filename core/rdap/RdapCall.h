#pragma once

#include <functional>

#include "lookup/CallGuard.h"
#include "lookup/LookupProgress.h"
#include "rdap/RdapStepPlace.h"
#include "rdap/RdapTransfer.h"

namespace quenbrook {

// What the RDAP clients share about their one call.

// The call's refusal as the RdapError it fails with. A stopped call asked no server, so `place`
// is made empty; the guard refuses a busy client first, so no other call writes it then.
[[noreturn]] void RefuseRdapCall(CallGuard::Refusal refusal, RdapStepPlace& place);

// The transfer's reports kept in `place`, and handed to a client's progress handler (copied as
// the call makes its transfer; an empty one hears nothing) as the front's phases.
RdapTransfer::Report RdapProgressReport(std::function<void(const LookupProgress&)> progress,
                                        RdapStepPlace& place);

}  // namespace quenbrook
