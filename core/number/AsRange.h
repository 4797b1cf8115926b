#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace quenbrook {

struct AsRange {
    std::uint32_t first = 0;
    std::uint32_t last = 0;
};

// A key of IANA's asn.json: "first-last", decimal, first <= last; a lone number is read as a
// range of one, as a hand-written file may give it.
std::optional<AsRange> ParseAsRange(std::string_view key);

// How well a key fits an AS number: the count of numbers in its range beyond the first when it
// holds the number, so that the narrowest range ranks best (the smaller, the better); none
// when it does not hold it or is no range.
std::optional<std::uint32_t> AsKeyFit(std::string_view key, std::uint32_t asNumber);

}  // namespace quenbrook
