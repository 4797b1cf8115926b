#pragma once

#include <string>

namespace quenbrook::bench {

// The bare request RDAP lookups are measured against: a new libcurl easy handle per GET (the
// core makes one per GET too), the given CA and nothing else set. Throws std::runtime_error on
// any failure or a status other than 200.
std::string BareGet(const std::string& url, const std::string& caFile);

}  // namespace quenbrook::bench
