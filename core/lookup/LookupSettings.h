#pragma once

#include <utility>

#include "number/NumberSettings.h"
#include "rdap/RdapSettings.h"
#include "whois/WhoisSettings.h"

namespace quenbrook {

// The settings of every way of asking the product offers; tests point them at loopback servers.
struct LookupSettings {
    // Those that give only the first ways leave the later ones at their defaults, as a brace
    // list would, without the warning a brace list that names fewer members than it has gets.
    LookupSettings() = default;
    LookupSettings(WhoisSettings chosen, RdapSettings rdap, NumberSettings numberSettings = {})
        : chosenServer(std::move(chosen)),
          registry(std::move(rdap)),
          numbers(std::move(numberSettings)) {}

    WhoisSettings chosenServer;
    RdapSettings registry;
    NumberSettings numbers;
};

}  // namespace quenbrook
