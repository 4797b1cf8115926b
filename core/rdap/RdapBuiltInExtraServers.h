#pragma once

#include <string_view>

namespace quenbrook {

// The table of registry RDAP servers that IANA's file does not list, as it was built into the
// program (core/data/rdap-extra.json); generated.
std::string_view BuiltInRdapExtraServers();

}  // namespace quenbrook
