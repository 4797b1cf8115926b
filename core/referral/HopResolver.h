#pragma once

#include <string>

namespace quenbrook {

// Which address a registry lookup dials for a WHOIS server's name. Without one the name goes
// to the exchange as it is, and the system's name service (HostResolver) finds its address; a
// world of servers of its own hands one in, so that no lookup of it reaches another host.
class HopResolver {
public:
    virtual ~HopResolver() = default;
    // The name or dotted address to dial for `host`. Throws WhoisError(Resolve) for a host
    // that has none.
    virtual std::string AddressOf(const std::string& host) const = 0;
};

}  // namespace quenbrook
