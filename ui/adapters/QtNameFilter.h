#pragma once

#include <string>

#include "result/FilterChoice.h"

namespace quenbrook::ui {

// The choice as one Qt name filter, "label (pattern pattern...)". Qt matches those patterns
// without regard to case, and "*.*" becomes "*" because Qt's "*.*" wants a dot in the name.
// Written without Qt's own types, so that the fuzzer can check it on its own.
std::string QtNameFilterOf(const FilterChoice& choice);

}  // namespace quenbrook::ui
