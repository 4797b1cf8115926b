#pragma once

#include <string>
#include <string_view>

namespace quenbrook {

// Turns UTF-8 into the result area's single-byte text, in which each byte is one Latin-1
// character. Characters of Latin-1 that print are kept as their one byte. Every other character
// (outside Latin-1, or a control character of either control block) is written as \u{XXXX}
// with at least four upper-case hex digits: visible, the same for every character, and
// unambiguous where hex digits follow. Line breaks and tabs become single blanks, so the result
// is one line; bytes that are not UTF-8 count as U+FFFD.
std::string ToSingleByte(std::string_view utf8);

}  // namespace quenbrook
