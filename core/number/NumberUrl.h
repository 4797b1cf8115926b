#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "address/IpPrefix.h"

namespace quenbrook {

// <base>ip/<address or block> and <base>autnum/<n> (RFC 9082), with the "/" RFC 9224 promises
// at the end of a base added where a file forgot it. The block's "/" stays a path separator,
// as the RFC writes ip/2001:db8::/32, and an IPv6 address goes in as it is: ":" needs no
// escape in a path.
std::string RdapIpUrl(std::string_view base, const IpPrefix& network);
std::string RdapAutnumUrl(std::string_view base, std::uint32_t asNumber);

}  // namespace quenbrook
