#pragma once

#include <string>
#include <string_view>

#include "referral/IanaRecord.h"

namespace quenbrook {

inline constexpr const char* kIanaWhoisHost = "whois.iana.org";

// Who named the server a registry WHOIS lookup asks.
enum class WhoisSource {
    NamedByIana,     // whois.iana.org's answer for the TLD
    BuiltInIanaMap,  // the built-in copy of IANA's map, when IANA could not be asked
    // The same, when IANA's answer came only in part (it fell silent, ran out of time or
    // passed the cap): a record cut short may have lost the very line that names the server.
    BuiltInIanaMapAfterPartialAnswer,
    BuiltInExtra,      // the built-in list of servers that IANA does not name
    RegionalRegistry,  // the registry IANA's RDAP files name for an address or AS number
};

// What a lookup does next for a domain once it knows what IANA says (or that IANA cannot say).
struct WhoisStep {
    enum class Kind {
        Ask,        // ask `host` for the domain with `query`
        NoService,  // nothing names a WHOIS server for the TLD
        Refused,    // IANA named something that is not a plain host name other than its own
    };
    Kind kind = Kind::NoService;
    std::string host;
    std::string query;
    WhoisSource source = WhoisSource::NamedByIana;
};

// `domain` is in lower case A-labels throughout; its TLD is its last label (TldOf).

// A zone below the TLD that the built-in list names (br.com, com.de, ...) is asked directly:
// the TLD's own server would answer for the zone's owner, not for the domain. Kind NoService
// when the list has no such zone.
WhoisStep StepBelowTld(std::string_view domain);
// After IANA has answered with its record of the TLD.
WhoisStep StepFromIana(std::string_view domain, const IanaRecord& record);
// When IANA could not be asked, or its answer was not its whole record.
WhoisStep StepFromBuiltIn(std::string_view domain);

}  // namespace quenbrook
