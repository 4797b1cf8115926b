#pragma once

#include <string_view>

namespace quenbrook {

// IANA's bootstrap files for numbers as they were built into the program (core/data/ipv4.json,
// ipv6.json, asn.json); generated.
std::string_view BuiltInIpv4Bootstrap();
std::string_view BuiltInIpv6Bootstrap();
std::string_view BuiltInAsnBootstrap();

}  // namespace quenbrook
