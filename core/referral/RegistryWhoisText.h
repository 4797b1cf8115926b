#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "referral/RegistryWhois.h"

namespace quenbrook {

// "WHOIS server: <host> (<who named it>)": the first line of a registry WHOIS answer.
std::string WhoisSourceLine(const RegistryWhoisAnswer& answer);

// The answer as the result area shows it, before its line breaks are normalised: the bytes up
// to the first NUL; those that are well-formed UTF-8 holding a character beyond ASCII are
// shown with each such character in Latin-1 where it fits and as \u{XXXX} beyond, and any
// other bytes (Latin-1, other single-byte sets, UTF-8 cut mid-character) stay as they came.
std::string WhoisAnswerView(std::string_view bytes);

// What a lookup says when no service is published for the TLD: one line, and the registry's
// web address from IANA's record on a line of its own when there is one. The address is the
// server's text, converted so that it stays on its line.
std::vector<std::string> NoServiceLines(std::string_view tld, std::string_view registrationUrl);

}  // namespace quenbrook
