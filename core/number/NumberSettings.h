#pragma once

#include <string>
#include <vector>

#include "number/NumberRegistry.h"
#include "referral/RegistryWhoisSettings.h"

namespace quenbrook {

// How addresses and AS numbers are looked up, beside the RDAP settings their requests share
// (CA, time-outs, redirects, size). The product uses these defaults; tests point IANA's files
// and the registries at loopback.
struct NumberSettings {
    // IANA's live files, each asked once per run at the first lookup that needs it.
    std::string ipv4BootstrapUrl = "https://data.iana.org/rdap/ipv4.json";
    std::string ipv6BootstrapUrl = "https://data.iana.org/rdap/ipv6.json";
    std::string asnBootstrapUrl = "https://data.iana.org/rdap/asn.json";
    std::vector<NumberRegistry> registries = BuiltInNumberRegistries();
    // The registry's WHOIS server, asked where RDAP cannot answer.
    RegistryWhoisSettings whois;
};

}  // namespace quenbrook
