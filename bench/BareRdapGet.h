#pragma once

#include <string>

namespace quenbrook::bench {

struct BareAnswer {
    long status = 0;
    std::string body;
    // Where a redirect points; empty for other answers.
    std::string location;
};

// The bare request RDAP lookups are measured against: a new libcurl easy handle per GET (the
// core makes one per GET too), the given CA and nothing else set, so no redirect is followed.
// Throws std::runtime_error when the transfer fails.
BareAnswer BareRequest(const std::string& url, const std::string& caFile);

// BareRequest that also throws on a status other than 200, and gives the body.
std::string BareGet(const std::string& url, const std::string& caFile);

}  // namespace quenbrook::bench
