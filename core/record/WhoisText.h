#pragma once

#include <string>
#include <string_view>

namespace quenbrook {

// An answer's bytes as UTF-8: kept as they are when they are UTF-8 already, read as Latin-1 when
// not, the one reading under which every byte is a character.
std::string WhoisTextAsUtf8(std::string_view answer);

// True when the text carries one of the forms registries use for a hidden value: "REDACTED FOR
// PRIVACY", "Data Protected", "Not Disclosed", "Hidden upon user request"...
bool IsRedactedWording(std::string_view text);

// The first web address or e-mail address inside a text, or empty: the way a hidden contact's
// notice says it can be reached.
std::string_view ReachInside(std::string_view text);

}  // namespace quenbrook
