#pragma once

#include <string>

#include "referral/RegistryWhois.h"
#include "referral/RegistryWhoisText.h"

namespace quenbrook::test {

// A registry WHOIS answer as its text begins: the source line, then the answer's view.
inline std::string RegistryWhoisText(const RegistryWhoisAnswer& answer) {
    return WhoisSourceLine(answer) + "\r\n" + WhoisAnswerView(answer.bytes);
}

}  // namespace quenbrook::test
