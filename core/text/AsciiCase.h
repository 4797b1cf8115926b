#pragma once

#include <string>
#include <string_view>

namespace quenbrook {

// Protocol words (roles, link relations, media types, TLD labels) compare without regard to
// case in ASCII only: the C library's tolower follows the locale the window sets, which must
// not change what a name or a link means.
std::string AsciiLower(std::string text);
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);
char UpperAsciiChar(char c);
bool IsAsciiDigit(char c);
bool IsAsciiAlnum(char c);

}  // namespace quenbrook
