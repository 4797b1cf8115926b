#pragma once

#include <utility>

#include "number/NumberSettings.h"
#include "rdap/RdapSettings.h"
#include "referral/RegistryWhoisSettings.h"
#include "whois/WhoisSettings.h"

namespace quenbrook {

// The settings of every way of asking the product offers; the defaults are the product's.
struct LookupSettings {
    // Those that give only the first ways leave the later ones at their defaults, as a brace
    // list would, without the warning a brace list that names fewer members than it has gets.
    LookupSettings() = default;
    LookupSettings(WhoisSettings chosen, RdapSettings rdap, RegistryWhoisSettings whois = {},
                   NumberSettings numberSettings = {})
        : chosenServer(std::move(chosen)),
          registry(std::move(rdap)),
          registryWhois(std::move(whois)),
          numbers(std::move(numberSettings)) {}

    WhoisSettings chosenServer;
    RdapSettings registry;
    RegistryWhoisSettings registryWhois;
    NumberSettings numbers;
};

}  // namespace quenbrook
