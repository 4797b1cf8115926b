#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lookup/StopFlag.h"

namespace quenbrook {

// No RDAP answer nests anywhere near this deep; a hostile one that does is refused before the
// parser builds it.
inline constexpr int kRdapMaxDepth = 100;

struct RdapJsonResult {
    nlohmann::json value;  // an object when problem is empty
    std::string problem;   // why the body is not RDAP JSON, in plain words
};

// Parses an RDAP body: it must be JSON, an object at the top, nested at most kRdapMaxDepth
// levels; a byte that is not part of well-formed UTF-8 reads as U+FFFD. Work in proportion to the
// body's size. Throws only when the stop given is raised: RdapError with the kind Stopped.
RdapJsonResult ParseRdapJson(std::string_view body, const StopFlag* stop = nullptr);

}  // namespace quenbrook
