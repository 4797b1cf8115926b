#include "text/SingleByteText.h"

#include <cstdint>

namespace quenbrook {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one character at text[at], moving at past it; a malformed sequence (short, overlong,
// a surrogate, past U+10FFFF) yields U+FFFD and moves past its first byte only.
char32_t Decode(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        ++at;
        return lead;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1Fu;
        least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0Fu;
        least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07u;
        least = 0x10000;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            ++at;
            return kReplacement;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++at;
        return kReplacement;
    }
    at += length;
    return code;
}

// By hand rather than by snprintf: text in a script outside Latin-1 escapes nearly every
// character, and the formatted call was the largest single cost of converting it.
void AppendEscaped(std::string& out, char32_t code) {
    constexpr char kHex[] = "0123456789ABCDEF";
    int digits = 4;
    while (digits < 8 && (code >> (4 * digits)) != 0) {
        ++digits;
    }
    out += "\\u{";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) {
        out += kHex[(code >> shift) & 0xFu];
    }
    out += '}';
}

// Characters of Latin-1 that print are kept as their one byte; `keepAscii` keeps every ASCII
// byte, the control characters too, and otherwise line breaks and tabs become blanks.
std::string Convert(std::string_view utf8, bool keepAscii) {
    std::string out;
    out.reserve(utf8.size());
    std::size_t at = 0;
    while (at < utf8.size()) {
        const char32_t code = Decode(utf8, at);
        if (keepAscii && code < 0x80) {
            out += static_cast<char>(code);
        } else if (code == '\r' || code == '\n' || code == '\t') {
            out += ' ';
        } else if ((code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(static_cast<unsigned char>(code));
        } else {
            AppendEscaped(out, code);
        }
    }
    return out;
}

}  // namespace

std::string ToSingleByte(std::string_view utf8) {
    return Convert(utf8, false);
}

std::string ToSingleByteKeepingAscii(std::string_view utf8) {
    return Convert(utf8, true);
}

bool IsWellFormedUtf8(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t from = at;
        // A malformed sequence moves on by its first byte only; U+FFFD written out takes three.
        if (Decode(text, at) == kReplacement && at == from + 1) {
            return false;
        }
    }
    return true;
}

std::string WithMalformedUtf8Replaced(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t from = at;
        if (Decode(text, at) == kReplacement && at == from + 1) {
            out += "\xEF\xBF\xBD";
        } else {
            out.append(text.substr(from, at - from));
        }
    }
    return out;
}

}  // namespace quenbrook
