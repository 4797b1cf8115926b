#pragma once

#include <string>
#include <string_view>

namespace quenbrook {

// Protocol words (roles, link relations, media types, TLD labels) compare without regard to
// case in ASCII only: the C library's tolower follows the locale the window sets, which must
// not change what a name or a link means.
std::string AsciiLower(std::string text);
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

}  // namespace quenbrook
