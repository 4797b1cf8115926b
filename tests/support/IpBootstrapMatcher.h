#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BootstrapServices.h"
#include "address/IpPrefix.h"

namespace quenbrook::test {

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

}  // namespace quenbrook::test
