/*
 * Reads an IP bootstrap file's services once, keeping each key that parses as a prefix with the
 * index of its service's URL list. Match then scans those blocks for the longest one holding the
 * query.
 */
#include "IpBootstrapMatcher.h"

#include <optional>

namespace quenbrook::test {

namespace {

const std::vector<std::string>& NoUrls() {
    static const std::vector<std::string> kNone;
    return kNone;
}

}  // namespace

IpBootstrapMatcher::IpBootstrapMatcher(const nlohmann::json& services) {
    // Keys that do not parse as an IP prefix are dropped without error, so the same code serves
    // either family's file.
    urls_ = ForEachBootstrapKey(services, [this](std::string_view key, std::size_t service) {
        if (const std::optional<IpPrefix> prefix = ParseIpPrefix(key)) {
            blocks_.push_back({prefix->Network(), service});
        }
    });
}

const std::vector<std::string>& IpBootstrapMatcher::Match(const IpPrefix& query) const {
    const Block* longest = nullptr;
    for (const Block& block : blocks_) {
        if (block.prefix.Holds(query) &&
            (longest == nullptr || block.prefix.length > longest->prefix.length)) {
            longest = &block;
        }
    }
    return longest == nullptr ? NoUrls() : urls_[longest->service];
}

}  // namespace quenbrook::test
