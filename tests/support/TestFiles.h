#pragma once

#include <optional>
#include <string>

namespace quenbrook::test {

// The file's bytes; nothing if it cannot be opened.
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace quenbrook::test
