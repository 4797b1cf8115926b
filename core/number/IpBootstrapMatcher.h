#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "number/BootstrapServices.h"
#include "number/IpPrefix.h"

namespace quenbrook {

// How well a key of IANA's ipv4.json or ipv6.json fits a query: the key's length when its
// block holds the whole query block, none when it does not or is no block. The longest fit
// wins; a store of any bootstrap kind can rank its keys with it.
std::optional<unsigned> IpKeyFit(std::string_view key, const IpPrefix& query);

// The services of an IP bootstrap file, their keys read once: Match gives the base URLs of
// the longest block that holds the query, or an empty list when no block does (a query wider
// than every block, space IANA has not handed out, the other family).
class IpBootstrapMatcher {
public:
    explicit IpBootstrapMatcher(const nlohmann::json& services);

    const std::vector<std::string>& Match(const IpPrefix& query) const;

private:
    struct Block {
        IpPrefix prefix;
        std::size_t service;
    };
    std::vector<Block> blocks_;
    BootstrapUrls urls_;
};

}  // namespace quenbrook
