#pragma once

#include <string>
#include <string_view>

namespace quenbrook {

// Who put a status on the name: the sponsoring registrar (the EPP "client"), the registry (the
// "server"), or neither, for the states the registry's own processes pass the name through.
enum class StatusSetter { Registrar, Registry, Neither };

// A status code as an answer gave it, read: its EPP spelling and what it means in plain words.
struct StatusMeaning {
    // The EPP spelling ("clientTransferProhibited") when the code is known; otherwise the code as
    // given, its link or remark cut off.
    std::string code;
    bool known = false;
    // One sentence.
    std::string meaning;
    StatusSetter setter = StatusSetter::Neither;
};

// Reads a status in any form the answers use: EPP ("clientHold"), RDAP's words ("client hold",
// "active"), any case, with or without the ICANN link or the bracketed remark that WHOIS answers
// put after it.
StatusMeaning MeanStatus(std::string_view given);

}  // namespace quenbrook
