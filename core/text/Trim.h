#pragma once

#include <string_view>

namespace quenbrook {

// Removes every leading and trailing character whose code is 32 or less: blanks and the
// control characters a user or a table may leave around a name.
std::string_view TrimControls(std::string_view text);

}  // namespace quenbrook
