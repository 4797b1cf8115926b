#include "text/QueryLine.h"

#include <algorithm>
#include <cstdio>

namespace quenbrook {

namespace {

bool IsControl(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code == 0x7F;
}

std::string CodePoint(char32_t code) {
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(code));
    return text;
}

}  // namespace

std::optional<char> ControlInside(std::string_view text) {
    const auto found = std::find_if(text.begin(), text.end(), IsControl);
    if (found == text.end()) {
        return std::nullopt;
    }
    return *found;
}

std::string CharacterName(char32_t code) {
    if (code < 0x20 || code == 0x7F) {
        return "the control character " + CodePoint(code);
    }
    if (code == ' ') {
        return "a blank (" + CodePoint(code) + ")";
    }
    if (code < 0x80) {
        // Appended in place: g++ 12 at -O3 misreads a chain of temporaries here as an
        // overlapping copy (-Wrestrict), which the package's warnings-as-errors build stops on.
        std::string name = "\"";
        name += static_cast<char>(code);
        name += "\" (";
        name += CodePoint(code);
        name += ')';
        return name;
    }
    return CodePoint(code);
}

}  // namespace quenbrook
