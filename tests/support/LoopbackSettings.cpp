/*
 * Builds test settings aimed at loopback ports.
 */
#include "LoopbackSettings.h"

#include "LoopbackHosts.h"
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
    // Both hops go to a port nothing listens on, and only whois.iana.org resolves, to loopback;
    // any other host fails as unresolvable.
    settings.ianaHop.port = RefusedPort();
    settings.registryHop.port = RefusedPort();
    LoopbackHosts::AddTo(settings, {"whois.iana.org"});
    return settings;
}

}  // namespace quenbrook::test
