#pragma once

#include <optional>
#include <string_view>

#include "address/IpPrefix.h"

namespace quenbrook {

// How well a key of IANA's ipv4.json or ipv6.json fits a query: the key's length when its
// block holds the whole query block, none when it does not or is no block. The longest fit
// wins; a store of any bootstrap kind can rank its keys with it.
std::optional<unsigned> IpKeyFit(std::string_view key, const IpPrefix& query);

}  // namespace quenbrook
