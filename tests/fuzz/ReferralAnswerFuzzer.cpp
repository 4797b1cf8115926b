#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "referral/IanaRecord.h"
#include "referral/ReferralHost.h"
#include "referral/RegistryWhoisText.h"
#include "text/SingleByteText.h"

namespace {

bool HasLineBreakOrNul(std::string_view text) {
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Trimmed as the parser trims: nothing of 32 or less at either end.
bool Trimmed(std::string_view text) {
    return text.empty() || (static_cast<unsigned char>(text.front()) > 32 &&
                            static_cast<unsigned char>(text.back()) > 32);
}

}  // namespace

// Whatever a server sends: the record's values are pieces of one line of it, a host that passes
// the check is a plain lower-case name, the no-service lines stay lines, and the answer's view
// keeps every ASCII byte and line break in place and grows by a bounded factor only.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);

    const quenbrook::IanaRecord record = quenbrook::ParseIanaRecord(answer);
    for (const std::string& value : {record.whoisServer, record.registrationUrl}) {
        FUZZ_CHECK(answer.find(value) != std::string_view::npos);
        FUZZ_CHECK(value.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(Trimmed(value));
    }
    if (!record.whoisServer.empty() || !record.registrationUrl.empty()) {
        FUZZ_CHECK(answer.find(':') != std::string_view::npos);
    }

    if (const auto host = quenbrook::ReferralHost(record.whoisServer)) {
        FUZZ_CHECK(host->size() <= 253 && host->find('.') != std::string::npos);
        for (const char c : *host) {
            FUZZ_CHECK((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.');
        }
    }
    if (const auto host = quenbrook::ReferralHost(answer)) {
        FUZZ_CHECK(host->size() == answer.size());
    }

    for (const std::string& line : quenbrook::NoServiceLines("xx", record.registrationUrl)) {
        FUZZ_CHECK(!HasLineBreakOrNul(line));
    }

    const std::string_view shown = answer.substr(0, answer.find('\0'));
    const std::string view = quenbrook::WhoisAnswerView(answer);
    FUZZ_CHECK(view.find('\0') == std::string::npos);
    FUZZ_CHECK(view.size() <= 4 * shown.size());
    if (!quenbrook::IsWellFormedUtf8(shown)) {
        FUZZ_CHECK(view == shown);
    }
    // Every ASCII byte stays: apart from those an escape is written with, each occurs as often
    // in the view as in the answer.
    const auto histogram = [](std::string_view text) {
        std::array<std::size_t, 256> counts{};
        for (const char c : text) {
            ++counts[static_cast<unsigned char>(c)];
        }
        return counts;
    };
    const auto before = histogram(shown);
    const auto after = histogram(view);
    const std::string_view escapeAlphabet = "\\u{}0123456789ABCDEF";
    for (std::size_t c = 0; c < 0x80; ++c) {
        if (escapeAlphabet.find(static_cast<char>(c)) == std::string_view::npos) {
            FUZZ_CHECK(before[c] == after[c]);
        }
    }
    return 0;
}
