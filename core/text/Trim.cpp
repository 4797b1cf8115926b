#include "text/Trim.h"

namespace quenbrook {

namespace {

// Compared as unsigned so that bytes of 128 and above, which are negative as a signed char,
// are kept.
bool IsControlOrBlank(char c) {
    return static_cast<unsigned char>(c) <= 32;
}

}  // namespace

std::string_view TrimControls(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsControlOrBlank(text[begin])) {
        ++begin;
    }
    while (end > begin && IsControlOrBlank(text[end - 1])) {
        --end;
    }
    return text.substr(begin, end - begin);
}

}  // namespace quenbrook
