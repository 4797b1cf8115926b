/*
 * Asks for a number at its regional registry. RDAP goes through rdap_ first. If that fails in a
 * way WhoisAfter allows, and rdap_ had already found the registry, the registry's WHOIS server is
 * asked through whois_. Either path ends in an Outcome that holds the prepared answer text and a
 * number record, or else the failure lines.
 */
#include "route/NumberRoute.h"

#include <string>
#include <utility>

#include "rdap/RdapError.h"
#include "record/WhoisNumberReader.h"
#include "referral/RegistryWhoisError.h"
#include "route/WhoisInstead.h"

namespace quenbrook {

// rdap_ is declared before whois_, so it is built first and is handed `numbers` before
// numbers.whois is moved out of it.
NumberRoute::NumberRoute(RdapSettings rdap, NumberSettings numbers)
    : rdap_(std::move(rdap), numbers), whois_(std::move(numbers.whois)) {}

Outcome NumberRoute::Ask(const FieldQuery& field, const StopFlag& stop) {
    try {
        Outcome outcome;
        outcome.answer = PrepareReplacement(rdap_.QueryRdap(field, stop));
        outcome.end = LookupOutcome::Answered;
        outcome.record.number = rdap_.LastRecord();
        return outcome;
    } catch (const RdapError& error) {
        // The registry's WHOIS server is known with the registry, before it is asked.
        const NumberRegistry* registry = rdap_.LastRegistry();
        // Without a known registry there is no WHOIS server to fall back on; field.text is what
        // the failure lines name as asked.
        if (registry == nullptr || WhoisAfter(error.Kind()) == WhoisTry::No) {
            return RdapFailedOutcome(error, rdap_.LastPlace(), field.text);
        }
        return AskWhois(*registry, field, error, stop);
    }
}

Outcome NumberRoute::AskWhois(const NumberRegistry& registry, const FieldQuery& field,
                              const RdapError& why, const StopFlag& stop) {
    // The query is the registry's own prefix for the kind, followed by the AS number in decimal or
    // by the network's text.
    const std::string asked = field.kind == FieldKind::AsNumber
                                  ? registry.asQueryPrefix + std::to_string(field.asNumber)
                                  : registry.networkQueryPrefix + field.network.Text();
    try {
        const RegistryWhoisAnswer answer = whois_.QueryServer(registry.whoisHost, asked, &stop);
        Outcome outcome = WhoisInsteadOutcome(answer, WhoisInsteadLine(why.what()));
        outcome.record.number = ReadWhoisNumber(answer.bytes);
        outcome.record.number->server = answer.host;
        return outcome;
    } catch (const RegistryWhoisError& error) {
        return WhoisFailedOutcome(why, rdap_.LastPlace(), error);
    }
}

void NumberRoute::Stop() {
    rdap_.Stop();
    whois_.Stop();
}

void NumberRoute::SetProgressHandler(const WayOfAsking::ProgressHandler& handler) {
    rdap_.SetProgressHandler(handler);
    whois_.SetProgressHandler(handler);
}

}  // namespace quenbrook
