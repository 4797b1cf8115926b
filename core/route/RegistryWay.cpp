/*
 * Reads the typed field once and sends it to one route: a name to domains_, an address, block or
 * AS number to numbers_, and a special or malformed field straight to a failed end carrying the
 * reader's own line. Stop and the progress handler reach both routes.
 */
#include "route/RegistryWay.h"

#include <string>
#include <utility>

#include "number/FieldQuery.h"
#include "route/RdapFailurePrefix.h"

namespace quenbrook {

// `settings` is copied into domains_ before numbers_ takes it by move; that order holds only
// because domains_ is declared first and so is built first.
RegistryWay::RegistryWay(RdapSettings settings, RegistryWhoisSettings whois, NumberSettings numbers)
    : domains_(settings, std::move(whois)), numbers_(std::move(settings), std::move(numbers)) {}

Outcome RegistryWay::Ask(const LookupRequest& request, const StopFlag& stop) {
    const FieldQuery field = ReadField(request.typedText);
    switch (field.kind) {
        case FieldKind::Special:
        case FieldKind::Malformed:
            return FailedOutcome(LookupOutcome::Failed, {field.line});
        case FieldKind::Network:
        case FieldKind::AsNumber:
            return numbers_.Ask(field, stop);
        case FieldKind::Name:
            break;
    }
    return domains_.Ask(field, stop);
}

Outcome RegistryWay::Failure() const {
    // For what the client does not explain: a worker that cannot start, memory running out.
    return FailedOutcome(LookupOutcome::Failed,
                         {std::string(kRdapFailurePrefix) + "The lookup could not be made."});
}

void RegistryWay::Stop() {
    domains_.Stop();
    numbers_.Stop();
}

void RegistryWay::SetProgressHandler(ProgressHandler handler) {
    numbers_.SetProgressHandler(handler);
    domains_.SetProgressHandler(handler);
}

}  // namespace quenbrook
