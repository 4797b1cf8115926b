#pragma once

#include <chrono>
#include <cstdint>

#include "referral/RegistryWhoisSettings.h"
#include "whois/WhoisSettings.h"

namespace quenbrook::test {

// The product's settings with the exchange sent to `port` on loopback and a connect time-out
// short enough for a test to wait out.
WhoisSettings SettingsForPort(std::uint16_t port,
                              std::chrono::milliseconds connectTimeout = std::chrono::seconds(10));

// Registry WHOIS hops that can reach no server: whois.iana.org on a refused loopback port and
// every other host unresolvable, for tests whose lookups fall back to WHOIS by no intent.
RegistryWhoisSettings RegistryWhoisNowhere();

}  // namespace quenbrook::test
