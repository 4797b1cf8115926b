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

// The same conversion for text whose lines are a server's own: every ASCII byte stays as it is
// (line breaks, tabs and control characters included), so only characters beyond ASCII change.
std::string ToSingleByteKeepingAscii(std::string_view utf8);

// True when the whole text is well-formed UTF-8 (no overlong form, surrogate or code past
// U+10FFFF; a sequence cut short at the end counts as malformed).
bool IsWellFormedUtf8(std::string_view text);

// The text with each byte that is not part of well-formed UTF-8 replaced by U+FFFD (in UTF-8),
// as ToSingleByte counts it; well-formed text comes back unchanged.
std::string WithMalformedUtf8Replaced(std::string_view text);

}  // namespace quenbrook
