#pragma once

#include "rdap/RdapSettings.h"
#include "referral/RegistryWhois.h"
#include "whois/WhoisSettings.h"

namespace quenbrook {

// The settings of every way of asking the product offers; tests point them at loopback servers.
struct LookupSettings {
    WhoisSettings chosenServer;
    RdapSettings registry;
    RegistryWhoisSettings registryWhois;
};

}  // namespace quenbrook
