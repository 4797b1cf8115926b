#pragma once

#include <string>
#include <vector>

namespace quenbrook {

// One choice of a save dialog's file-type list.
struct FilterChoice {
    std::string label;
    // Never empty when parsed; each one a wildcard pattern such as "*.TXT".
    std::vector<std::string> patterns;

    bool operator==(const FilterChoice&) const = default;
};

}  // namespace quenbrook
