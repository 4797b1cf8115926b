#include "LoopbackSettings.h"

namespace quenbrook::test {

WhoisSettings SettingsForPort(std::uint16_t port, std::chrono::milliseconds connectTimeout) {
    WhoisSettings settings;
    settings.port = port;
    settings.connectTimeout = connectTimeout;
    return settings;
}

}  // namespace quenbrook::test
