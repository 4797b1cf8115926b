#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "rdap/RdapBuiltInExtraServers.h"

namespace quenbrook {

// How the RDAP client talks to servers. The defaults are the product's; every one can be set,
// to send the client to other servers, trust another CA or wait for less.
struct RdapSettings {
    // IANA's live bootstrap file, asked once per client, at its first lookup.
    std::string bootstrapUrl = "https://data.iana.org/rdap/dns.json";
    // Short: without the live file the built-in one serves, so a slow IANA must not hold the
    // first lookup up for long.
    std::chrono::milliseconds bootstrapTimeout{5'000};
    // The registries' RDAP servers that IANA's file does not list, in the built-in table's
    // form (see ParseRdapExtraServers). Built in and never refreshed; another table sends its
    // zones elsewhere.
    std::string extraServers{BuiltInRdapExtraServers()};
    std::chrono::milliseconds connectTimeout{30'000};
    std::chrono::milliseconds requestTimeout{60'000};
    // The largest registrar answers are a few tens of KiB; this leaves room for any real one.
    std::size_t answerLimit = std::size_t{4} * 1024 * 1024;
    long maxRedirects = 5;
    // PEM file of the CAs to trust instead of the system's store; empty means the system's
    // store. Verification of the certificate and the host name is never turned off.
    std::string caFile;
    // Endpoints ("127.0.0.1:8443", "[::1]:8443") that a redirect or the registrar's link may
    // lead to although they are no public address's port 443 (see HopRefusal). The product
    // names none; a loopback world of servers names its own, as it names its CA.
    std::vector<std::string> permittedHops;
};

}  // namespace quenbrook
