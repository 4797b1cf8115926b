#pragma once

#include <string_view>

namespace quenbrook {

// The WHOIS tables as built into the program (core/data/iana-whois.json and whois-extra.json);
// generated.
std::string_view BuiltInIanaWhoisMap();
std::string_view BuiltInWhoisExtraTable();

}  // namespace quenbrook
