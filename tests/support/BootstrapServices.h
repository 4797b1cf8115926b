#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace quenbrook::test {

// The base URLs of an RFC 9224 file's services, one list a service, in the file's order.
using BootstrapUrls = std::vector<std::vector<std::string>>;

// Walks the "services" of an RFC 9224 file ([[[keys...], [urls...]], ...]): each string key
// with the index of its service's URL list in the result, which holds the string URLs of each
// well-formed service. Entries of any other shape are passed over, as a stranger's file may
// hold them; the work is in proportion to the file.
BootstrapUrls ForEachBootstrapKey(const nlohmann::json& services,
                                  const std::function<void(std::string_view, std::size_t)>& key);

}  // namespace quenbrook::test
