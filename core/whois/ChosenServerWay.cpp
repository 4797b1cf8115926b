#include "whois/ChosenServerWay.h"

#include <string>
#include <utility>

#include "catalogue/ServerCatalogue.h"
#include "lookup/FailureLines.h"
#include "record/WhoisDomainReader.h"
#include "text/QueryLine.h"
#include "text/Trim.h"

namespace quenbrook {

ChosenServerWay::ChosenServerWay(WhoisSettings settings) : client_(settings) {}

Outcome ChosenServerWay::Ask(const LookupRequest& request, const StopFlag& stop) {
    // Taking the host and trimming the domain happen here, on the worker, so that one guard
    // covers every step up to the answer, whatever it is that fails.
    const std::string host = ServerHostOf(request.entryText);
    const std::string query(TrimControls(request.typedText));
    if (ControlInside(query)) {
        // Refused rather than cleaned, and before any connection: the server would read a CR
        // LF inside as the end of the query and the rest as another one.
        return Failure();
    }
    const std::string bytes = client_.QueryWhois(host, query, &stop);
    Outcome outcome;
    outcome.answer = PrepareReplacement(bytes);
    if (!bytes.empty()) {
        outcome.record.domain = ReadWhoisDomain(bytes);
        outcome.record.domain->server = host;
    }
    outcome.end = outcome.answer.shown == 0 ? LookupOutcome::Unanswered : LookupOutcome::Answered;
    return outcome;
}

Outcome ChosenServerWay::Failure() const {
    return FailedOutcome(LookupOutcome::Unanswered, {kLookupFailureLine1, kLookupFailureLine2});
}

void ChosenServerWay::Stop() {
    client_.Stop();
}

void ChosenServerWay::SetProgressHandler(ProgressHandler handler) {
    client_.SetProgressHandler(std::move(handler));
}

}  // namespace quenbrook
