#pragma once

#include <functional>

#include "lookup/CallGuard.h"
#include "rdap/RdapProgress.h"
#include "rdap/RdapTransfer.h"

namespace quenbrook {

// What the RDAP clients share about their one call.

// The call's refusal as the RdapError it fails with.
[[noreturn]] void RefuseRdapCall(CallGuard::Refusal refusal);

// The transfer's reports handed to a client's progress handler, copied as the call makes its
// transfer; an empty handler hears nothing.
RdapTransfer::Report RdapProgressReport(std::function<void(const RdapProgress&)> progress);

}  // namespace quenbrook
