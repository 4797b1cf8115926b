/*
 * Builds IANA-style WHOIS record text for a TLD and the registry WHOIS settings that send both the
 * IANA hop and the registry hop to the loopback fakes in ReferralWorld.
 */
#include "ReferralWorld.h"

#include "LoopbackHosts.h"

namespace quenbrook::test {

std::string IanaRecordFor(const std::string& tld, const std::string& server,
                          const std::string& registrationUrl) {
    // For tld "de" and server "whois.denic.de" the result is "refer: whois.denic.de", a blank
    // line, this header, the domain and organisation lines, "whois: whois.denic.de", "status:
    // ACTIVE", then "source: IANA".
    std::string record = "% IANA WHOIS server\n% This query returned 1 object\n\n";
    if (!server.empty()) {
        // The refer line goes before the header, so a record with a referral starts with it, and a
        // record without one starts with the header.
        record = "refer:        " + server + "\n\n" + record;
    }
    record += "domain:       " + tld + "\n\norganisation: Registry of ." + tld + "\n\n";
    if (!server.empty()) {
        record += "whois:        " + server + "\n\n";
    }
    record += "status:       ACTIVE\n";
    if (!registrationUrl.empty()) {
        record += "remarks:      Registration information: " + registrationUrl + "\n";
    }
    return record + "\nsource:       IANA\n\n";
}

RegistryWhoisSettings ReferralWorld::Settings(std::optional<std::uint16_t> ianaPort,
                                              std::chrono::milliseconds limits) const {
    RegistryWhoisSettings settings;
    // Both hops get the same connect and silence limits, so one value controls how long either
    // fake may take to be heard.
    for (WhoisSettings* hop : {&settings.ianaHop, &settings.registryHop}) {
        hop->connectTimeout = limits;
        hop->silenceTimeout = limits;
    }
    // A given port replaces only the IANA hop's port; the registry hop always goes to the registry
    // fake.
    settings.ianaHop.port = ianaPort.value_or(iana.Port());
    settings.registryHop.port = registry.Port();
    // Only the host names listed here are handed to LoopbackHosts, so any new registry name a
    // suite queries must be added to this list.
    LoopbackHosts::AddTo(
        settings, {"whois.iana.org", "whois.verisign-grs.com", "whois.denic.de", "whois.jprs.jp",
                   "whois.cnnic.cn", "whois.nic.uk", "whois.tcinet.ru", "whois.centralnic.com",
                   "whois.eu", "whois.nic.es", "whois.nic.io"});
    return settings;
}

}  // namespace quenbrook::test
