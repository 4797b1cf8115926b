#include "referral/WhoisStep.h"

#include <optional>

#include "referral/ReferralHost.h"
#include "referral/WhoisServerTable.h"
#include "text/TldOf.h"

namespace quenbrook {

namespace {

// The query for a host: its own form when the built-in list gives the host one for the zone
// the domain is in, and never a form an answer brought.
WhoisStep Ask(std::string_view domain, std::string host, WhoisSource source) {
    WhoisStep step;
    step.kind = WhoisStep::Kind::Ask;
    const auto match = WhoisServerTable::BuiltInExtra().LongestMatch(domain);
    step.query =
        match && match->entry->host == host ? match->entry->QueryFor(domain) : std::string(domain);
    step.host = std::move(host);
    step.source = source;
    return step;
}

// A TLD IANA names no server for may still have one the registry publishes.
WhoisStep FromExtraForTld(std::string_view domain) {
    const std::string_view tld = TldOf(domain);
    const auto match = WhoisServerTable::BuiltInExtra().LongestMatch(tld);
    if (!match) {
        return {};
    }
    return Ask(domain, match->entry->host, WhoisSource::BuiltInExtra);
}

}  // namespace

WhoisStep StepBelowTld(std::string_view domain) {
    const auto match = WhoisServerTable::BuiltInExtra().LongestMatch(domain);
    // The zone's own name belongs to the TLD's registry, not to the zone's.
    if (!match || match->zone == TldOf(domain) || match->zone.size() == domain.size()) {
        return {};
    }
    return Ask(domain, match->entry->host, WhoisSource::BuiltInExtra);
}

WhoisStep StepFromIana(std::string_view domain, const IanaRecord& record) {
    if (record.whoisServer.empty()) {
        return FromExtraForTld(domain);
    }
    std::optional<std::string> host = ReferralHost(record.whoisServer);
    if (!host || *host == kIanaWhoisHost) {
        WhoisStep refused;
        refused.kind = WhoisStep::Kind::Refused;
        return refused;
    }
    return Ask(domain, std::move(*host), WhoisSource::NamedByIana);
}

WhoisStep StepFromBuiltIn(std::string_view domain) {
    const auto match = WhoisServerTable::BuiltInIana().LongestMatch(TldOf(domain));
    if (!match) {
        return FromExtraForTld(domain);
    }
    return Ask(domain, match->entry->host, WhoisSource::BuiltInIanaMap);
}

}  // namespace quenbrook
