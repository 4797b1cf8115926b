/*
 * Ranks an IP bootstrap key by the length of its block, when that block holds the query block.
 */
#include "number/IpKeyFit.h"

namespace quenbrook {

std::optional<unsigned> IpKeyFit(std::string_view key, const IpPrefix& query) {
    const std::optional<IpPrefix> block = ParseIpPrefix(key);
    if (!block || !block->Holds(query)) {
        return std::nullopt;
    }
    return block->length;
}

}  // namespace quenbrook
