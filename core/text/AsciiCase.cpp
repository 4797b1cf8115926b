/*
 * Case rules for ASCII letters only, done by arithmetic on the codes, so every byte outside A-Z
 * and a-z passes through unchanged, UTF-8 bytes included.
 */
#include "text/AsciiCase.h"

#include <cstddef>

namespace quenbrook {

namespace {

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string AsciiLower(std::string text) {
    for (char& c : text) {
        c = Lower(c);
    }
    return text;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) {
            return false;
        }
    }
    return true;
}

// The size test keeps substr within `text`; an empty prefix always matches.
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           SameIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

char UpperAsciiChar(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool IsAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsAsciiAlnum(char c) {
    // Lowering first lets one range test cover both cases.
    return IsAsciiDigit(c) || (Lower(c) >= 'a' && Lower(c) <= 'z');
}

}  // namespace quenbrook
