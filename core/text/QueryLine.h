#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quenbrook {

// A query is one line: what is left of the field once trimmed must hold no control character
// (a code below 32, or 127). A CR or LF inside would end the line early and hand the server the
// rest as a second query, a NUL would cut it, and servers differ in what they make of the
// others; changing the text instead would look up a name that was never typed. Returns the
// first such character, or nothing when the text is one line.
std::optional<char> ControlInside(std::string_view text);

// How a refusal names one character, so that an invisible or look-alike one can be told from
// the one it resembles: "the control character U+000D", "a blank (U+0020)", "\"/\" (U+002F)",
// and beyond ASCII the code alone, "U+FF0F".
std::string CharacterName(char32_t code);

}  // namespace quenbrook
