#include "AsBootstrapMatcher.h"

namespace quenbrook::test {

AsBootstrapMatcher::AsBootstrapMatcher(const nlohmann::json& services) {
    urls_ = ForEachBootstrapKey(services, [this](std::string_view key, std::size_t service) {
        if (const std::optional<AsRange> range = ParseAsRange(key)) {
            ranges_.push_back({*range, service});
        }
    });
}

const std::vector<std::string>& AsBootstrapMatcher::Match(std::uint32_t asNumber) const {
    static const std::vector<std::string> kNone;
    const Entry* narrowest = nullptr;
    for (const Entry& entry : ranges_) {
        if (asNumber >= entry.range.first && asNumber <= entry.range.last &&
            (narrowest == nullptr || entry.range.last - entry.range.first <
                                         narrowest->range.last - narrowest->range.first)) {
            narrowest = &entry;
        }
    }
    return narrowest == nullptr ? kNone : urls_[narrowest->service];
}

}  // namespace quenbrook::test
