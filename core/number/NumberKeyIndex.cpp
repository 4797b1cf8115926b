/*
 * Builds the bootstrap index for IP blocks and AS numbers. Each factory pairs a key check with a
 * fit function. Add keeps only the keys that pass the check. Find scores every kept key against
 * the asked text and returns the highest score together with that key's URLs.
 */
#include "number/NumberKeyIndex.h"

#include <charconv>
#include <cstdint>

#include "number/AsRange.h"
#include "number/IpKeyFit.h"

namespace quenbrook {

namespace {

bool IsIpKey(std::string_view key) {
    return ParseIpPrefix(key).has_value();
}

bool IsAsKey(std::string_view key) {
    return ParseAsRange(key).has_value();
}

std::optional<std::size_t> IpFit(std::string_view key, std::string_view asked) {
    const std::optional<IpPrefix> query = ParseIpPrefix(asked);
    if (!query) {
        return std::nullopt;
    }
    const std::optional<unsigned> length = IpKeyFit(key, *query);
    // A /0 key still serves better than none.
    return length ? std::optional<std::size_t>(*length + std::size_t{1}) : std::nullopt;
}

std::optional<std::size_t> AsFit(std::string_view key, std::string_view asked) {
    std::uint32_t number = 0;
    // The whole text must be decimal digits that fit in 32 bits: "AS64500", a sign, trailing text
    // or a value too large gives no fit.
    const auto [end, error] = std::from_chars(asked.data(), asked.data() + asked.size(), number);
    if (error != std::errc() || end != asked.data() + asked.size()) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> wider = AsKeyFit(key, number);
    // The narrower the range, the closer: from the count of all AS numbers down.
    return wider ? std::optional<std::size_t>((std::size_t{1} << 32) - *wider) : std::nullopt;
}

}  // namespace

std::unique_ptr<BootstrapIndex> NumberKeyIndex::MakeIp() {
    return std::make_unique<NumberKeyIndex>(IsIpKey, IpFit);
}

std::unique_ptr<BootstrapIndex> NumberKeyIndex::MakeAs() {
    return std::make_unique<NumberKeyIndex>(IsAsKey, AsFit);
}

void NumberKeyIndex::Add(std::string_view key, const std::vector<std::string>& urls) {
    // A key the check rejects is dropped here, so Find never has to cope with a malformed entry
    // from the file.
    if (valid_(key)) {
        keys_.push_back({std::string(key), urls});
    }
}

BootstrapMatch NumberKeyIndex::Find(std::string_view asked) const {
    // A key is taken only when its score beats that of the default match.
    BootstrapMatch best;
    for (const Key& key : keys_) {
        const std::optional<std::size_t> closeness = fit_(key.key, asked);
        // Strictly closer: of two services naming one key, the first keeps it.
        if (closeness && *closeness > best.closeness) {
            best = {*closeness, key.urls};
        }
    }
    return best;
}

}  // namespace quenbrook
