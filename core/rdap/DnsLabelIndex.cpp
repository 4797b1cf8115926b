/*
 * Maps lower-cased zone keys to their service URLs and finds a name's longest zone suffix by
 * dropping one label off the front at a time.
 */
#include "rdap/DnsLabelIndex.h"

#include <algorithm>

#include "text/AsciiCase.h"

namespace quenbrook {

std::unique_ptr<BootstrapIndex> DnsLabelIndex::Make() {
    return std::make_unique<DnsLabelIndex>();
}

void DnsLabelIndex::Add(std::string_view key, const std::vector<std::string>& urls) {
    if (!key.empty()) {
        // emplace keeps an existing key, so the first service to name a zone keeps it.
        zones_.emplace(AsciiLower(std::string(key)), urls);
    }
}

BootstrapMatch DnsLabelIndex::Find(std::string_view name) const {
    std::string_view rest = name;
    while (!rest.empty()) {
        const auto found = zones_.find(std::string(rest));
        if (found != zones_.end()) {
            // For "a.b.br.com" the tries are a.b.br.com, b.br.com, then br.com; br.com has one
            // dot, so its closeness is 2. Names are not lower-cased here, so callers pass them
            // already lower-cased.
            const auto labels = static_cast<std::size_t>(std::count(rest.begin(), rest.end(), '.'));
            return {labels + 1, found->second};
        }
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    return {};
}

}  // namespace quenbrook
