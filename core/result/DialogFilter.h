#pragma once

#include <string_view>
#include <vector>

#include "result/FilterChoice.h"

namespace quenbrook {

// Reads "label|patterns|label|patterns...", where patterns is a ';'-separated list, as the
// choices it offers, in order. Blanks around a pattern and empty patterns are dropped; a choice
// left without any pattern, and a label with no pattern part after it, are no choice at all.
std::vector<FilterChoice> ParseDialogFilter(std::string_view filter);

}  // namespace quenbrook
