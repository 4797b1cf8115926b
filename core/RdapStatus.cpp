#include "RdapStatus.h"

#include <cctype>
#include <vector>

namespace quenbrook {

namespace {

std::vector<std::string> Words(std::string_view text) {
    std::vector<std::string> words(1);
    for (const char c : text) {
        if (c == ' ' || c == '_' || c == '-') {
            if (!words.back().empty()) {
                words.emplace_back();
            }
        } else {
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    if (words.back().empty()) {
        words.pop_back();
    }
    return words;
}

std::string Capitalised(std::string word) {
    if (!word.empty()) {
        word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
    }
    return word;
}

}  // namespace

std::string EppStatus(std::string_view rdapStatus) {
    const std::vector<std::string> words = Words(rdapStatus);
    if (words.size() == 1 && words[0] == "active") {
        return "ok";
    }
    if (words.size() == 1 && words[0] == "associated") {
        return "linked";
    }
    std::string epp;
    for (const std::string& word : words) {
        epp += epp.empty() ? word : Capitalised(word);
    }
    return epp;
}

std::string EventLabel(std::string_view eventAction) {
    const std::vector<std::string> words = Words(eventAction);
    if (words == std::vector<std::string>{"last", "changed"}) {
        return "Updated Date";
    }
    if (words == std::vector<std::string>{"registration"}) {
        return "Creation Date";
    }
    if (words == std::vector<std::string>{"expiration"}) {
        return "Registry Expiry Date";
    }
    std::string label;
    for (const std::string& word : words) {
        if (!label.empty()) {
            label += ' ';
        }
        label += Capitalised(word);
    }
    return (label.empty() ? "Event" : label) + " Date";
}

}  // namespace quenbrook
