#include "memo/TextBytes.h"

namespace quenbrook::ui {

namespace {

bool IsBreak(char16_t code) {
    return code == QChar::ParagraphSeparator || code == QChar::LineSeparator || code == u'\n';
}

bool IsSurrogatePair(const char16_t* at, const char16_t* end) {
    return QChar::isHighSurrogate(*at) && at + 1 != end && QChar::isLowSurrogate(at[1]);
}

}  // namespace

// Sized first and filled through a pointer: appending byte by byte is several times slower on a
// result of many megabytes.
std::string BytesFromText(const QString& text) {
    const auto* const begin = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = begin + text.size();
    std::size_t size = 0;
    for (const char16_t* at = begin; at != end; ++at) {
        if (IsBreak(*at)) {
            ++size;
        } else if (IsSurrogatePair(at, end)) {
            ++at;
        }
        ++size;
    }
    std::string bytes(size, '\0');
    char* out = bytes.data();
    for (const char16_t* at = begin; at != end; ++at) {
        const char16_t code = *at;
        if (IsBreak(code)) {
            *out++ = '\r';
            *out++ = '\n';
        } else if (code <= 0xFF) {
            *out++ = static_cast<char>(code);
        } else {
            // One character beyond Latin-1 is one '?', even when it takes two code units.
            if (IsSurrogatePair(at, end)) {
                ++at;
            }
            *out++ = '?';
        }
    }
    return bytes;
}

}  // namespace quenbrook::ui
