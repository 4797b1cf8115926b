#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "RdapText.h"

namespace {

// Single-byte text as the result area takes it: CR only before LF, LF only after CR, no NUL,
// no other control character and none of the C1 block, which Latin-1 leaves unprintable.
bool IsResultText(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            if (i + 1 == text.size() || text[i + 1] != '\n') {
                return false;
            }
        } else if (c == '\n') {
            if (i == 0 || text[i - 1] != '\r') {
                return false;
            }
        } else if (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0)) {
            return false;
        }
    }
    return text.ends_with("\r\n");
}

}  // namespace

// The input is the registry's body, then, after the first NUL, the registrar's: any bytes at
// all, as a hostile server may send them past the client's checks.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    quenbrook::RdapAnswer answer;
    answer.name = "fuzz.test";
    answer.registry = {"https://registry.test/domain/fuzz.test",
                       "https://registry.test/domain/fuzz.test",
                       std::string(input.substr(0, split))};
    if (split != std::string_view::npos) {
        answer.registrarUrl = "https://registrar.test/domain/fuzz.test";
        answer.registrar = quenbrook::RdapRecord{answer.registrarUrl, answer.registrarUrl,
                                                 std::string(input.substr(split + 1))};
    }
    const std::string text = quenbrook::RdapResultText(answer);
    FUZZ_CHECK(IsResultText(text));
    FUZZ_CHECK(text.starts_with("RDAP URL: https://registry.test/domain/fuzz.test\r\n"));
    FUZZ_CHECK(quenbrook::RdapResultText(answer) == text);
    return 0;
}
