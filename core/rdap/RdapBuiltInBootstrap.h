#pragma once

#include <string_view>

namespace quenbrook {

// IANA's bootstrap file as it was built into the program (core/data/dns.json); generated.
std::string_view BuiltInRdapBootstrap();

}  // namespace quenbrook
