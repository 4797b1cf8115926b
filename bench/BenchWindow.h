#pragma once

#include <memory>

#include "WindowDriver.h"
#include "whois/WhoisSettings.h"

namespace quenbrook::bench {

// The windows as the program's start builds them, the main window shown in the offscreen
// platform with one more server entry naming 127.0.0.1 chosen and a domain typed, so that its
// lookups reach the bench's own server on `settings.port` (the catalogue's hosts are never
// contacted).
inline std::unique_ptr<test::WindowDriver> OpenBenchWindow(WhoisSettings settings = {}) {
    auto window = std::make_unique<test::WindowDriver>(LookupSettings{settings, {}, {}});
    window->ChooseServer(window->AddServer("127.0.0.1", "loopback bench server"));
    window->TypeDomain(QStringLiteral("example-bench.test"));
    window->Show();
    return window;
}

}  // namespace quenbrook::bench
