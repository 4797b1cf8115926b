#include "LoopbackSettings.h"

#include "LoopbackWhoisServer.h"

namespace quenbrook::test {

WhoisSettings SettingsForPort(std::uint16_t port, std::chrono::milliseconds connectTimeout) {
    WhoisSettings settings;
    settings.port = port;
    settings.connectTimeout = connectTimeout;
    return settings;
}

RegistryWhoisSettings RegistryWhoisNowhere() {
    RegistryWhoisSettings settings;
    settings.ianaHop.port = RefusedPort();
    settings.registryHop.port = RefusedPort();
    settings.testAddresses.emplace("whois.iana.org", "127.0.0.1");
    return settings;
}

}  // namespace quenbrook::test
