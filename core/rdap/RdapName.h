#pragma once

#include <string>
#include <string_view>

namespace quenbrook {

// The name an RDAP query asks for: the typed text (UTF-8) trimmed as the WHOIS query is, one
// trailing dot dropped, converted to A-labels by IDNA 2008 with UTS 46 non-transitional
// processing and the STD3 rules (letters, digits and hyphens only, so the name is safe in a
// URL path), in lower case. Throws RdapError with InvalidName when that cannot be done.
std::string RdapQueryName(std::string_view typed);

}  // namespace quenbrook
