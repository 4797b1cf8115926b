#pragma once

#include <string>
#include <vector>

namespace quenbrook::bench {

// Runs this program again, with `arguments`, and returns what it wrote to its standard output.
// Figures such as start-up time and peak memory need a fresh process of their own. Throws
// std::runtime_error when the child cannot start or ends with a failure.
std::string RunSelf(const std::vector<std::string>& arguments);

// The number after "key=" in a line of key=value fields. Throws when the key is missing.
double FieldOf(const std::string& output, const std::string& key);

}  // namespace quenbrook::bench
