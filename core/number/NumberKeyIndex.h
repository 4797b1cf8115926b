#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rdap/BootstrapIndex.h"

namespace quenbrook {

// The keys of IANA's ipv4.json, ipv6.json or asn.json, ranked against the key asked by their
// fit (IpKeyFit: the longest block that holds the whole block asked; AsKeyFit: the narrowest
// range that holds the number). The store keeps its keys as the file wrote
// them, a few hundred at most, so a lookup reads each once.
class NumberKeyIndex : public BootstrapIndex {
public:
    // How closely `key` serves `asked`, the larger the closer; none when it does not.
    using Fit = std::optional<std::size_t> (*)(std::string_view key, std::string_view asked);

    // Asked by a block's text ("192.0.2.0/24", or an address).
    static std::unique_ptr<BootstrapIndex> MakeIp();
    // Asked by the number in decimal.
    static std::unique_ptr<BootstrapIndex> MakeAs();

    using Valid = bool (*)(std::string_view key);

    NumberKeyIndex(Valid valid, Fit fit) : valid_(valid), fit_(fit) {}

    void Add(std::string_view key, const std::vector<std::string>& urls) override;
    bool Empty() const override { return keys_.empty(); }
    BootstrapMatch Find(std::string_view asked) const override;

private:
    struct Key {
        std::string key;
        std::vector<std::string> urls;
    };
    Valid valid_;
    Fit fit_;
    std::vector<Key> keys_;
};

}  // namespace quenbrook
