#pragma once

#include <string>

namespace quenbrook {

// The proxy libcurl takes from the environment for a URL, by its own rules (<scheme>_proxy,
// then the upper-case name except for http, then all_proxy; no_proxy of names, addresses and
// networks), as "host" or "host:port" without any user name or password; empty when it goes
// direct. Only a failure's message uses it: libcurl still chooses the proxy itself.
std::string EnvironmentProxyFor(const std::string& url);

}  // namespace quenbrook
