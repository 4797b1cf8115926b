#include "route/DomainRoute.h"

#include <string>
#include <utility>

#include "rdap/RdapError.h"
#include "rdap/RdapName.h"
#include "rdap/text/RdapText.h"
#include "referral/RegistryWhoisError.h"
#include "referral/RegistryWhoisText.h"
#include "referral/WhoisRoute.h"
#include "route/RegistryFailure.h"
#include "route/WhoisInstead.h"

namespace quenbrook {

namespace {

LookupPhase PhaseOf(RdapPhase phase) {
    // Bootstrap and the connection to a server read the same to the user: the server is asked.
    return phase == RdapPhase::Receiving ? LookupPhase::Receiving : LookupPhase::Asking;
}

Outcome Ended(LookupOutcome end, std::vector<std::string> lines) {
    return Outcome{end, {}, std::move(lines)};
}

bool WhoisServerKnown(const std::string& name) {
    return StepBelowTld(name).kind == WhoisStep::Kind::Ask ||
           StepFromBuiltIn(name).kind == WhoisStep::Kind::Ask;
}

// The RDAP step's failure as the line that says the WHOIS server was asked after it; empty
// when WHOIS could not help, so that the failure stays the answer. A 404 counts only from a
// registry that also runs WHOIS: elsewhere it is the real "not found".
std::string InsteadLineFor(const RdapError& error, const std::string& name) {
    switch (error.Kind()) {
        case RdapFailure::NoService:
            return WhoisInsteadLine("no RDAP service is published for ." +
                                    std::string(TldOf(name)));
        case RdapFailure::NotFound:
            if (!WhoisServerKnown(name)) {
                return {};
            }
            break;
        case RdapFailure::Resolve:
        case RdapFailure::Connect:
            break;
        default:
            return {};
    }
    return WhoisInsteadLine(error.what());
}

}  // namespace

DomainRoute::DomainRoute(RdapSettings rdap, RegistryWhoisSettings whois)
    : rdap_(std::move(rdap)), whois_(std::move(whois)) {
    SetProgressHandler({});
}

Outcome DomainRoute::Ask(const std::string& typed, const StopFlag& stop) {
    rdapPlace_ = {};
    try {
        const RdapAnswer answer = rdap_.QueryRdap(typed, &stop);
        // A stop while the registrar was asked keeps the registry's part, as a stop keeps the
        // part of a WHOIS answer that came. The raised flag would end its text at once, so it is
        // made without: its cost is bounded by the registry's body, which the cap bounds.
        Outcome outcome;
        outcome.answer =
            PrepareReplacement(RdapResultText(answer, answer.registrarStopped ? nullptr : &stop));
        outcome.end = answer.registrarStopped ? LookupOutcome::Stopped : LookupOutcome::Answered;
        return outcome;
    } catch (const RdapError& error) {
        const LookupOutcome end =
            error.Kind() == RdapFailure::Stopped ? LookupOutcome::Stopped : LookupOutcome::Failed;
        if (error.Kind() == RdapFailure::InvalidName || error.Kind() == RdapFailure::Stopped) {
            return Ended(end, RdapFailureLines(error, rdapPlace_, {}));
        }
        // The client has made the same name of the typed text already, so this cannot throw.
        const std::string name = RdapQueryName(typed);
        const std::string instead = InsteadLineFor(error, name);
        if (instead.empty()) {
            return Ended(end, RdapFailureLines(error, rdapPlace_, name));
        }
        return AskWhois(name, error, instead, stop);
    }
}

Outcome DomainRoute::AskWhois(const std::string& name, const RdapError& rdapError,
                              const std::string& rdapLine, const StopFlag& stop) {
    try {
        return WhoisInsteadOutcome(whois_.Query(name, &stop), rdapLine);
    } catch (const RegistryWhoisError& error) {
        switch (error.Kind()) {
            case RegistryWhoisFailure::NoService:
                return Ended(LookupOutcome::Failed,
                             NoServiceLines(TldOf(name), error.RegistrationUrl()));
            case RegistryWhoisFailure::Stopped:
                return Ended(LookupOutcome::Stopped,
                             WhoisFailureLines(rdapError, rdapPlace_, error));
            default:
                return Ended(LookupOutcome::Failed,
                             WhoisFailureLines(rdapError, rdapPlace_, error));
        }
    }
}

void DomainRoute::Stop() {
    rdap_.Stop();
    whois_.Stop();
}

void DomainRoute::SetProgressHandler(const WayOfAsking::ProgressHandler& handler) {
    // The failure lines name the host the RDAP step last reached, whoever listens.
    auto mapped = MapProgress<RdapProgress>(handler, PhaseOf);
    rdap_.SetProgressHandler([this, mapped = std::move(mapped)](const RdapProgress& progress) {
        rdapPlace_ = RdapStepPlace{progress.host, progress.phase};
        if (mapped) {
            mapped(progress);
        }
    });
    whois_.SetProgressHandler(handler);
}

}  // namespace quenbrook
