/*
 * Reads keys of IANA's AS bootstrap file as number ranges, and ranks how tightly a key's range
 * holds one AS number.
 */
#include "number/AsRange.h"

#include <charconv>

namespace quenbrook {

namespace {

// Empty text, a sign, trailing characters and values past 32 bits all give none.
std::optional<std::uint32_t> Number(std::string_view digits) {
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return number;
}

}  // namespace

// With no dash, substr(0, npos) takes the whole key and last reuses first; "64496-" leaves an
// empty tail and is refused, as is "65000-64000".
std::optional<AsRange> ParseAsRange(std::string_view key) {
    const std::size_t dash = key.find('-');
    const std::optional<std::uint32_t> first = Number(key.substr(0, dash));
    const std::optional<std::uint32_t> last =
        dash == std::string_view::npos ? first : Number(key.substr(dash + 1));
    if (!first || !last || *first > *last) {
        return std::nullopt;
    }
    return AsRange{*first, *last};
}

std::optional<std::uint32_t> AsKeyFit(std::string_view key, std::uint32_t asNumber) {
    const std::optional<AsRange> range = ParseAsRange(key);
    if (!range || asNumber < range->first || asNumber > range->last) {
        return std::nullopt;
    }
    // Example: "64496-64511" with 64500 gives 15, while "64500" gives 0 and so ranks best.
    return range->last - range->first;
}

}  // namespace quenbrook
