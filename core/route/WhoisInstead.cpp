/*
 * Decides when the registry's WHOIS server may follow a failed RDAP step, and turns what that
 * server gives into the lookup's end. An answer becomes the source line, the instead line, a cut
 * line where the answer did not end by close, and then the answer's view. A failure becomes the
 * lines of WhoisFailureLines.
 */
#include "route/WhoisInstead.h"

#include "referral/RegistryWhoisText.h"
#include "route/RdapFailurePrefix.h"

namespace quenbrook {

namespace {

// Empty only for Closed, which keeps WhoisInsteadOutcome from adding a line for a complete answer.
std::string CutLine(const RegistryWhoisAnswer& answer) {
    switch (answer.end) {
        case WhoisAnswerEnd::Closed:
            return {};
        case WhoisAnswerEnd::Stopped:
            return "The lookup was stopped while this answer arrived: it ends where the stop came.";
        case WhoisAnswerEnd::Silent:
            return answer.host + " fell silent before it closed: the answer ends where it did.";
        case WhoisAnswerEnd::TimeLimit:
            return answer.host +
                   " was still sending when the hop's time ran out: the answer ends where it did.";
    }
    return {};
}

}  // namespace

WhoisTry WhoisAfter(RdapFailure failure) {
    switch (failure) {
        case RdapFailure::Resolve:
        case RdapFailure::Connect:
        case RdapFailure::NoService:
            return WhoisTry::Yes;
        case RdapFailure::NotFound:
            return WhoisTry::IfKnown;
        // Every other RdapFailure falls here, so the RDAP failure stays the answer.
        default:
            return WhoisTry::No;
    }
}

std::string WhoisInsteadLine(std::string_view why) {
    // Example: "Server not found." becomes "RDAP: Server not found; the registry's WHOIS server
    // was asked instead."; an empty `why` is left as it is.
    if (!why.empty() && why.back() == '.') {
        why.remove_suffix(1);
    }
    return std::string(kRdapFailurePrefix) + std::string(why) +
           "; the registry's WHOIS server was asked instead.";
}

Outcome WhoisInsteadOutcome(const RegistryWhoisAnswer& answer, const std::string& insteadLine) {
    std::string text = WhoisSourceLine(answer) + "\r\n" + insteadLine + "\r\n";
    const std::string cut = CutLine(answer);
    if (!cut.empty()) {
        text += cut + "\r\n";
    }
    text += WhoisAnswerView(answer.bytes);
    Outcome outcome;
    outcome.answer = PrepareReplacement(text);
    // A stopped answer still keeps its text but ends Stopped; a Silent or TimeLimit cut ends
    // Answered.
    outcome.end =
        answer.end == WhoisAnswerEnd::Stopped ? LookupOutcome::Stopped : LookupOutcome::Answered;
    return outcome;
}

Outcome WhoisFailedOutcome(const RdapError& rdap, const RdapStepPlace& place,
                           const RegistryWhoisError& whois) {
    return FailedOutcome(whois.Kind() == RegistryWhoisFailure::Stopped ? LookupOutcome::Stopped
                                                                       : LookupOutcome::Failed,
                         WhoisFailureLines(rdap, place, whois));
}

}  // namespace quenbrook
