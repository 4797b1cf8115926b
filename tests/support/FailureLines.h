#pragma once

#include <string>

namespace quenbrook::test {

// The two lines a WHOIS lookup that reached no answer leaves in the result area, written out as
// the user must read them (line breaks as the core reads the text back), not taken from the
// product: a check against the product's own constant would pass whatever it said.
inline const std::string kFailureLines =
    "Could not connect to the Internet.\r\n"
    "Please make sure that you are connected to the internet and try again\r\n";

}  // namespace quenbrook::test
