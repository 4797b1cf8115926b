#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "catalogue/ServerCatalogue.h"

namespace {

bool IsTrimmed(unsigned char c) {
    return c <= 32;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view entry(reinterpret_cast<const char*>(data), size);
    const std::string host = quenbrook::ServerHostOf(entry);
    const std::size_t bar = entry.find('|');
    if (bar == std::string_view::npos) {
        FUZZ_CHECK(host == entry);
        // Written as the catalogue writes its entries, the same text yields its trimmed self.
        std::size_t begin = 0;
        std::size_t end = entry.size();
        while (begin < end && IsTrimmed(static_cast<unsigned char>(entry[begin]))) {
            ++begin;
        }
        while (end > begin && IsTrimmed(static_cast<unsigned char>(entry[end - 1]))) {
            --end;
        }
        const std::string listed = std::string(entry) + " | .test domains";
        FUZZ_CHECK(quenbrook::ServerHostOf(listed) == entry.substr(begin, end - begin));
        return 0;
    }
    // The host is the part before the first bar less what surrounds it, and nothing else.
    const std::string_view before = entry.substr(0, bar);
    const std::size_t at = before.find(host);
    FUZZ_CHECK(host.find('|') == std::string::npos);
    FUZZ_CHECK(at != std::string_view::npos);
    if (!host.empty()) {
        FUZZ_CHECK(!IsTrimmed(static_cast<unsigned char>(host.front())));
        FUZZ_CHECK(!IsTrimmed(static_cast<unsigned char>(host.back())));
    }
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool inHost = !host.empty() && i >= at && i < at + host.size();
        FUZZ_CHECK(inHost || IsTrimmed(static_cast<unsigned char>(before[i])));
    }
    // Whatever follows the bar plays no part.
    FUZZ_CHECK(quenbrook::ServerHostOf(std::string(before) + "|") == host);
    return 0;
}
