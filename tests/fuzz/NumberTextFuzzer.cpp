#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "RdapTextRule.h"
#include "number/NumberAnswerError.h"
#include "number/render/AutnumText.h"
#include "number/render/IpNetworkText.h"
#include "rdap/RdapJson.h"

namespace {

constexpr std::string_view kUrl = "https://registry.test/ip/192.0.2.1";

// Renders the answer with one of the two renderers and checks what came out: text that keeps
// the rule and the cost bound, or one plain sentence saying why there is none.
template <typename Render>
void Check(const nlohmann::json& answer, std::size_t size, Render render) {
    std::string text;
    try {
        text = render(answer, kUrl, nullptr, quenbrook::NumberHops{});
    } catch (const quenbrook::NumberAnswerError& error) {
        const std::string sentence = error.what();
        FUZZ_CHECK(sentence.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
        FUZZ_CHECK(sentence.ends_with('.'));
        return;
    }
    FUZZ_CHECK(quenbrook::test::RdapTextRuleBreak(text).empty());
    FUZZ_CHECK(text.size() <=
               quenbrook::test::kRdapTextGrowth * size + quenbrook::test::kRdapTextFixedPart);
    FUZZ_CHECK(text.starts_with("RDAP URL: " + std::string(kUrl) + "\r\n"));
    FUZZ_CHECK(render(answer, kUrl, nullptr, quenbrook::NumberHops{}) == text);
}

}  // namespace

// The input is a registry's body, any bytes at all, read the way the client reads it; both
// renderers see every answer, so each also meets the other's objects.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view body(reinterpret_cast<const char*>(data), size);
    const quenbrook::RdapJsonResult parsed = quenbrook::ParseRdapJson(body);
    if (!parsed.problem.empty()) {
        return 0;
    }
    Check(parsed.value, size, quenbrook::IpNetworkText);
    Check(parsed.value, size, quenbrook::AutnumText);
    return 0;
}
