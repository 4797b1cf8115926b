#pragma once

#include <string>
#include <vector>

namespace quenbrook {

// Why a request that a server's answer sent the client on (a redirect, the registrar's link)
// may not go to `host` on `port`; empty when it may. Such a request goes only to port 443 of
// an address for public use: else a registry, or whoever forged its answer, could have the
// tool fetch from this machine or the network it stands in and show that as the record.
// `host` is an address in text where the connection's address is known; a name (the host
// behind a proxy, which resolves it) is judged by its port alone. `permitted` names the
// "address:port" or "[address]:port" endpoints allowed all the same (RdapSettings).
// The clause reads after the host: "127.0.0.1 redirected to localhost" + ", whose address
// ::1 is loopback, this host itself".
std::string HopRefusal(const std::string& host, unsigned port,
                       const std::vector<std::string>& permitted);

}  // namespace quenbrook
