#include "route/RegistryWay.h"

#include <string>
#include <utility>

#include "lookup/FailureLines.h"
#include "number/FieldQuery.h"
#include "rdap/RdapError.h"
#include "rdap/text/RdapText.h"

namespace quenbrook {

namespace {

LookupPhase PhaseOf(RdapPhase phase) {
    // Bootstrap and the connection to a server read the same to the user: the server is asked.
    return phase == RdapPhase::Receiving ? LookupPhase::Receiving : LookupPhase::Asking;
}

Outcome FailedWith(LookupOutcome end, const char* sentence) {
    return Outcome{end, {}, {std::string(kRdapFailurePrefix) + sentence}};
}

}  // namespace

RegistryWay::RegistryWay(RdapSettings settings, NumberSettings numbers)
    : client_(settings), numbers_(std::move(settings), std::move(numbers)) {}

Outcome RegistryWay::Ask(const LookupRequest& request, const StopFlag& stop) {
    const FieldQuery field = ReadField(request.typedText);
    switch (field.kind) {
        case FieldKind::Special:
        case FieldKind::Malformed:
            return Outcome{LookupOutcome::Failed, {}, {field.line}};
        case FieldKind::Network:
        case FieldKind::AsNumber:
            return numbers_.Ask(field, stop);
        case FieldKind::Name:
            break;
    }
    try {
        Outcome outcome;
        outcome.answer =
            PrepareReplacement(RdapResultText(client_.QueryRdap(request.typedText, &stop), &stop));
        outcome.end = LookupOutcome::Answered;
        return outcome;
    } catch (const RdapError& error) {
        return FailedWith(
            error.Kind() == RdapFailure::Stopped ? LookupOutcome::Stopped : LookupOutcome::Failed,
            error.what());
    }
}

Outcome RegistryWay::Failure() const {
    // For what the client does not explain: a worker that cannot start, memory running out.
    return FailedWith(LookupOutcome::Failed, "The lookup could not be made.");
}

void RegistryWay::Stop() {
    client_.Stop();
    numbers_.Stop();
}

void RegistryWay::SetProgressHandler(ProgressHandler handler) {
    numbers_.SetProgressHandler(handler);
    client_.SetProgressHandler(MapProgress<RdapProgress>(std::move(handler), PhaseOf));
}

}  // namespace quenbrook
