#include "route/RegistryWay.h"

#include <string>
#include <utility>

#include "lookup/FailureLines.h"

namespace quenbrook {

namespace {

Outcome FailedWith(LookupOutcome end, const char* sentence) {
    return Outcome{end, {}, {std::string(kRdapFailurePrefix) + sentence}};
}

}  // namespace

RegistryWay::RegistryWay(RdapSettings settings, RegistryWhoisSettings whois)
    : domains_(std::move(settings), std::move(whois)) {}

Outcome RegistryWay::Ask(const LookupRequest& request, const StopFlag& stop) {
    return domains_.Ask(request.typedText, stop);
}

Outcome RegistryWay::Failure() const {
    // For what the client does not explain: a worker that cannot start, memory running out.
    return FailedWith(LookupOutcome::Failed, "The lookup could not be made.");
}

void RegistryWay::Stop() {
    domains_.Stop();
}

void RegistryWay::SetProgressHandler(ProgressHandler handler) {
    domains_.SetProgressHandler(handler);
}

}  // namespace quenbrook
