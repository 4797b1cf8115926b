#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quenbrook {

// One choice of a save dialog's file-type list.
struct FilterChoice {
    std::string label;
    // Never empty when parsed; each one a wildcard pattern such as "*.TXT".
    std::vector<std::string> patterns;

    bool operator==(const FilterChoice&) const = default;
};

// Reads "label|patterns|label|patterns...", where patterns is a ';'-separated list, as the
// choices it offers, in order. Blanks around a pattern and empty patterns are dropped; a choice
// left without any pattern, and a label with no pattern part after it, are no choice at all.
std::vector<FilterChoice> ParseDialogFilter(std::string_view filter);

// The choice as one Qt name filter, "label (pattern pattern...)". Qt matches those patterns
// without regard to case, and "*.*" becomes "*" because Qt's "*.*" wants a dot in the name.
std::string QtNameFilterOf(const FilterChoice& choice);

}  // namespace quenbrook
