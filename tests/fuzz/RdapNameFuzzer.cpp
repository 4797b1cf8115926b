#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "rdap/RdapError.h"
#include "rdap/RdapName.h"
#include "text/AsciiCase.h"
#include "text/Trim.h"

namespace {

bool IsOneLine(std::string_view text) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            return false;
        }
    }
    return true;
}

bool IsLdhName(const std::string& name) {
    if (name.empty() || name.size() > 253) {
        return false;
    }
    std::size_t labelStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '.') {
            const char c = name[i];
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
                return false;
            }
            continue;
        }
        const std::size_t length = i - labelStart;
        if (length == 0 || length > 63 || name[labelStart] == '-' || name[i - 1] == '-') {
            return false;
        }
        labelStart = i + 1;
    }
    return true;
}

std::string_view WithoutFinalDot(std::string_view text) {
    return text.ends_with('.') ? text.substr(0, text.size() - 1) : text;
}

}  // namespace

// The input is what a user may type or paste into the field: any bytes at all. A name is
// either refused in one line, or it is exactly what UTS 46 maps the typed text to: nothing
// dropped that the mapping keeps.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view typed(reinterpret_cast<const char*>(data), size);
    std::string name;
    try {
        name = quenbrook::RdapQueryName(typed);
    } catch (const quenbrook::RdapError& error) {
        FUZZ_CHECK(error.Kind() == quenbrook::RdapFailure::InvalidName);
        FUZZ_CHECK(IsOneLine(error.what()));
        return 0;
    }
    FUZZ_CHECK(IsLdhName(name));
    const std::string_view trimmed = WithoutFinalDot(quenbrook::TrimControls(typed));
    for (const char c : trimmed) {
        FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x80 || quenbrook::IsAsciiAlnum(c) ||
                   c == '-' || c == '.');
    }
    const auto mapped = quenbrook::IdnaMapped(trimmed);
    FUZZ_CHECK(mapped.has_value());
    FUZZ_CHECK(quenbrook::AsciiLower(std::string(WithoutFinalDot(*mapped))) == name);
    return 0;
}
