#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BootstrapServices.h"
#include "number/AsRange.h"

namespace quenbrook::test {

// The services of an AS number bootstrap file, their ranges read once: Match gives the base
// URLs of the narrowest range that holds the number, or an empty list.
class AsBootstrapMatcher {
public:
    explicit AsBootstrapMatcher(const nlohmann::json& services);

    const std::vector<std::string>& Match(std::uint32_t asNumber) const;

private:
    struct Entry {
        AsRange range;
        std::size_t service;
    };
    std::vector<Entry> ranges_;
    BootstrapUrls urls_;
};

}  // namespace quenbrook::test
