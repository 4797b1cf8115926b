#pragma once

#include <string_view>

namespace quenbrook {

// The TLD of `domain`, a name in lower-case A-labels: its last label.
std::string_view TldOf(std::string_view domain);

}  // namespace quenbrook
