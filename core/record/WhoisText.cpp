/*
 * Helpers for reading registry text: converting bytes to UTF-8, telling whether a value is a
 * privacy placeholder, and finding the contact address inside a notice.
 */
#include "record/WhoisText.h"

#include <array>
#include <cstddef>

#include "record/WhoisLine.h"
#include "text/SingleByteText.h"

namespace quenbrook {

namespace {

constexpr std::array<std::string_view, 11> kRedactedWords = {
    "please query the rdds service",
    "redacted",
    "data protected",
    "not disclosed",
    "hidden upon user request",
    "not shown",
    "withheld",
    "gdpr masked",
    "non-public data",
    "data restricted",
    "statutory masking enabled",
};

bool EndsToken(char c) {
    return c == ' ' || c == '\t' || c == '>' || c == '<' || c == ')' || c == '(' || c == '"' ||
           c == '\'' || c == ',' || c == ';';
}

}  // namespace

std::string WhoisTextAsUtf8(std::string_view answer) {
    if (IsWellFormedUtf8(answer)) {
        return std::string(answer);
    }
    // Doubling covers the worst case, in which every byte at or above 0x80 becomes two.
    std::string text(answer.size() * 2, '\0');
    std::size_t size = 0;
    for (const char c : answer) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            text[size++] = c;
        } else {
            // Latin-1 byte 0xE9 becomes 0xC3 0xA9, from 0xC0 | (0xE9 >> 6) and 0x80 | (0xE9 &
            // 0x3F).
            text[size++] = static_cast<char>(0xC0 | (byte >> 6));
            text[size++] = static_cast<char>(0x80 | (byte & 0x3F));
        }
    }
    text.resize(size);
    return text;
}

bool IsRedactedWording(std::string_view text) {
    const std::string folded = FoldedWords(text);
    // The match runs on folded text, so "REDACTED  FOR PRIVACY" contains "redacted".
    for (const std::string_view words : kRedactedWords) {
        if (folded.find(words) != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string_view ReachInside(std::string_view text) {
    std::size_t start = text.find("http://");
    if (const std::size_t secure = text.find("https://"); secure < start) {
        start = secure;
    }
    if (start == std::string_view::npos) {
        const std::size_t at = text.find('@');
        if (at == std::string_view::npos || at == 0) {
            return {};
        }
        start = at;
        while (start > 0 && !EndsToken(text[start - 1])) {
            --start;
        }
        if (start == at) {
            return {};
        }
    }
    std::size_t end = start;
    while (end < text.size() && !EndsToken(text[end])) {
        ++end;
    }
    while (end > start && (text[end - 1] == '.')) {
        --end;
    }
    return text.substr(start, end - start);
}

}  // namespace quenbrook
