#pragma once

#include <array>
#include <string>
#include <string_view>

namespace quenbrook {

// The built-in WHOIS servers, in display order: "host | description". Fixed for the life of the
// program; the user only ever picks one.
extern const std::array<std::string_view, 120> WhoisServerEntries;

// The host a lookup connects to for an entry: the text before the first bar, trimmed; a text
// without a bar is taken whole, untouched.
std::string ServerHostOf(std::string_view entryText);

}  // namespace quenbrook
