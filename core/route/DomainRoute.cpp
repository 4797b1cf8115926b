#include "route/DomainRoute.h"

#include <string>
#include <utility>

#include "rdap/RdapDomainReader.h"
#include "rdap/RdapError.h"
#include "rdap/RdapName.h"
#include "rdap/render/RdapText.h"
#include "record/WhoisDomainReader.h"
#include "referral/RegistryWhoisError.h"
#include "referral/RegistryWhoisText.h"
#include "referral/WhoisStep.h"
#include "route/WhoisInstead.h"
#include "text/TldOf.h"

namespace quenbrook {

namespace {

bool WhoisServerKnown(const std::string& name) {
    return StepBelowTld(name).kind == WhoisStep::Kind::Ask ||
           StepFromBuiltIn(name).kind == WhoisStep::Kind::Ask;
}

// The line that says the WHOIS server was asked after the RDAP step failed so.
std::string InsteadLineFor(const RdapError& error, const std::string& name) {
    if (error.Kind() == RdapFailure::NoService) {
        return WhoisInsteadLine("no RDAP service is published for ." + std::string(TldOf(name)));
    }
    return WhoisInsteadLine(error.what());
}

}  // namespace

DomainRoute::DomainRoute(RdapSettings rdap, RegistryWhoisSettings whois)
    : rdap_(std::move(rdap)), whois_(std::move(whois)) {}

Outcome DomainRoute::Ask(const FieldQuery& field, const StopFlag& stop) {
    std::string name;
    try {
        name = RdapQueryName(field.text);
    } catch (const RdapError& error) {
        // A stop raised before the lookup began wins over the name, as it does for every name.
        return stop.Requested() ? FailedOutcome(LookupOutcome::Stopped, StoppedBeforeStartLines())
                                : RdapFailedOutcome(error, RdapStepPlace{}, {});
    }
    try {
        const RdapAnswer answer = rdap_.QueryRdap(name, &stop);
        // A stop while the registrar was asked keeps the registry's part, as a stop keeps the
        // part of a WHOIS answer that came. The raised flag would end its text at once, so it is
        // made without: its cost is bounded by the registry's body, which the cap bounds.
        Outcome outcome;
        outcome.answer =
            PrepareReplacement(RdapResultText(answer, answer.registrarStopped ? nullptr : &stop));
        outcome.end = answer.registrarStopped ? LookupOutcome::Stopped : LookupOutcome::Answered;
        outcome.record.domain = ReadRdapDomain(answer);
        return outcome;
    } catch (const RdapError& error) {
        const WhoisTry whois = WhoisAfter(error.Kind());
        if (error.Kind() == RdapFailure::Stopped || whois == WhoisTry::No ||
            (whois == WhoisTry::IfKnown && !WhoisServerKnown(name))) {
            Outcome outcome =
                RdapFailedOutcome(error, rdap_.LastPlace(),
                                  error.Kind() == RdapFailure::Stopped ? std::string() : name);
            if (error.Kind() == RdapFailure::NotFound) {
                outcome.record.domain = RdapDomainNotFound(name);
            }
            return outcome;
        }
        return AskWhois(name, error, InsteadLineFor(error, name), stop);
    }
}

Outcome DomainRoute::AskWhois(const std::string& name, const RdapError& rdapError,
                              const std::string& rdapLine, const StopFlag& stop) {
    try {
        const RegistryWhoisAnswer answer = whois_.Query(name, &stop);
        Outcome outcome = WhoisInsteadOutcome(answer, rdapLine);
        outcome.record.domain = ReadWhoisDomain(answer.bytes);
        outcome.record.domain->server = answer.host;
        return outcome;
    } catch (const RegistryWhoisError& error) {
        if (error.Kind() == RegistryWhoisFailure::NoService) {
            return FailedOutcome(LookupOutcome::Failed,
                                 NoServiceLines(TldOf(name), error.RegistrationUrl()));
        }
        return WhoisFailedOutcome(rdapError, rdap_.LastPlace(), error);
    }
}

void DomainRoute::Stop() {
    rdap_.Stop();
    whois_.Stop();
}

void DomainRoute::SetProgressHandler(const WayOfAsking::ProgressHandler& handler) {
    rdap_.SetProgressHandler(handler);
    whois_.SetProgressHandler(handler);
}

}  // namespace quenbrook
