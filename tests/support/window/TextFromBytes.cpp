#include "TextFromBytes.h"

namespace quenbrook::test {

// One pass into a string sized once: two QString::replace calls cost far more than linear time
// on text with many line breaks.
QString TextFromBytes(std::string_view bytes) {
    QString text(static_cast<qsizetype>(bytes.size()), Qt::Uninitialized);
    auto* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    const char* const end = bytes.data() + bytes.size();
    for (const char* at = bytes.data(); at != end; ++at) {
        if (*at == '\r') {
            *out++ = u'\n';
            if (at + 1 != end && at[1] == '\n') {
                ++at;
            }
        } else {
            *out++ = static_cast<unsigned char>(*at);
        }
    }
    text.truncate(out - begin);
    return text;
}

}  // namespace quenbrook::test
