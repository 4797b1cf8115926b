/*
 * Normalizes RDAP values for comparison. RdapWords collapses runs of blanks, underscores and
 * hyphens into single blanks and lower-cases the result. EppStatus builds the camel-case EPP word
 * from those words, with two fixed renames.
 */
#include "record/RdapStatus.h"

#include <utility>

#include "text/AsciiCase.h"

namespace quenbrook {

std::string RdapWords(std::string_view value) {
    std::string words;
    words.reserve(value.size());
    bool gap = false;
    for (const char c : value) {
        if (c == ' ' || c == '_' || c == '-') {
            // Separators before the first word leave gap false, and separators at the end never
            // emit a blank, so " a__b-" gives "a b".
            gap = !words.empty();
        } else {
            if (gap) {
                words += ' ';
                gap = false;
            }
            words += c;
        }
    }
    return AsciiLower(std::move(words));
}

std::string EppStatus(std::string_view rdapStatus) {
    const std::string words = RdapWords(rdapStatus);
    if (words == "active") {
        return "ok";
    }
    if (words == "associated") {
        return "linked";
    }
    std::string epp;
    epp.reserve(words.size());
    bool capital = false;
    for (const char c : words) {
        if (c == ' ') {
            capital = true;
        } else {
            // The letter after each blank is raised to upper case and the blank dropped: "client
            // transfer prohibited" gives "clientTransferProhibited".
            epp += capital && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            capital = false;
        }
    }
    return epp;
}

}  // namespace quenbrook
