#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenbrook {

// The host a referral may send the lookup to, lower-cased, or nothing when the text is not a
// plain host name: at least two labels of letters, digits and hyphens (none leading or
// trailing a label, at most 63 each, at most 253 in all), a last label that is not a number,
// nothing the system would read as an IPv4 address, and no localhost. A port, brackets,
// blanks, control characters or a trailing dot all refuse it.
std::optional<std::string> ReferralHost(std::string_view named);

}  // namespace quenbrook
