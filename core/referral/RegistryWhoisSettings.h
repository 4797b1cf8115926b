#pragma once

#include <memory>

#include "referral/HopResolver.h"
#include "whois/WhoisSettings.h"

namespace quenbrook {

// The limits of one hop of a registry lookup: port 43, 10 s to connect, 30 s of silence, 60 s
// in all (as an RDAP request), 4 MiB.
WhoisSettings RegistryHopSettings();

struct RegistryWhoisSettings {
    WhoisSettings ianaHop = RegistryHopSettings();
    WhoisSettings registryHop = RegistryHopSettings();
    // Null in the product: each hop's host is looked up by the system's name service.
    std::shared_ptr<const HopResolver> resolver;
};

}  // namespace quenbrook
