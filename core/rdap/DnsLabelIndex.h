#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "rdap/BootstrapIndex.h"

namespace quenbrook {

// Zones by their labels (a TLD, or a second-level zone such as br.com): a name goes to the
// zone whose label sequence is the longest that ends it. Keys and names are lower case
// A-labels without a trailing dot.
class DnsLabelIndex : public BootstrapIndex {
public:
    static std::unique_ptr<BootstrapIndex> Make();

    void Add(std::string_view key, const std::vector<std::string>& urls) override;
    bool Empty() const override { return zones_.empty(); }
    BootstrapMatch Find(std::string_view name) const override;

private:
    std::unordered_map<std::string, std::vector<std::string>> zones_;
};

}  // namespace quenbrook
