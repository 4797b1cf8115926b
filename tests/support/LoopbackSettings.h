#pragma once

#include <chrono>
#include <cstdint>

#include "whois/WhoisSettings.h"

namespace quenbrook::test {

// The product's settings with the exchange sent to `port` on loopback and a connect time-out
// short enough for a test to wait out.
WhoisSettings SettingsForPort(std::uint16_t port,
                              std::chrono::milliseconds connectTimeout = std::chrono::seconds(10));

}  // namespace quenbrook::test
