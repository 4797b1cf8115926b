#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenbrook {

// The name an RDAP query asks for: the typed text (UTF-8) trimmed as the WHOIS query is, one
// trailing dot dropped, converted to A-labels by IDNA 2008 with UTS 46 non-transitional
// processing and the STD3 rules (letters, digits and hyphens only, so the name is safe in a
// URL path), in lower case. The mapping stands: full-width and other compatibility forms of
// letters, digits, hyphens and dots become those, and characters UTS 46 ignores (a soft
// hyphen, a zero-width space) go. A character that stands for one a name may not hold (a
// full-width solidus, a no-break space) is refused and named, never dropped. Throws RdapError
// with InvalidName when the name cannot be made.
std::string RdapQueryName(std::string_view typed);

// The text as UTS 46 maps it (non-transitional), without the STD3 rules, so that what each
// character stands for is kept ("／" as "/", a no-break space as a blank) rather than dropped;
// labels beyond ASCII come back as A-labels. Nothing where IDNA refuses the text.
std::optional<std::string> IdnaMapped(std::string_view text);

}  // namespace quenbrook
