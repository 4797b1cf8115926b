/*
 * Checks how a save-dialog filter string splits into label and pattern pairs. The shared dialog
 * filter constant is checked along with edge cases of empty, blank and unpaired parts.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "result/DialogFilter.h"
#include "result/SaveDialog.h"

namespace quenbrook {

// Lets failures print a FilterChoice. It sits in quenbrook itself, outside the unnamed namespace,
// so that argument-dependent lookup finds it.
void PrintTo(const FilterChoice& choice, std::ostream* out) {
    *out << '{' << ::testing::PrintToString(choice.label) << ", "
         << ::testing::PrintToString(choice.patterns) << '}';
}

namespace {

struct ParseCase {
    std::string filter;
    std::vector<FilterChoice> choices;
};

// Patterns are split on semicolons and trimmed, and empty ones are dropped. A pair left with no
// pattern is dropped, while an empty label with patterns is kept. A trailing label without a bar
// after it is ignored. Explicit lengths keep embedded NULs.
TEST(DialogFilter, ParsesLabelAndPatternPairs) {
    const ParseCase cases[] = {
        {kSaveDialogFilter, {{"Text files (*.txt)", {"*.TXT"}}, {"Any file (*.*)", {"*.*"}}}},
        {"Logs|*.log;*.txt", {{"Logs", {"*.log", "*.txt"}}}},
        {"Logs| *.log ; ;*.txt;", {{"Logs", {"*.log", "*.txt"}}}},
        {"a|b|c|d", {{"a", {"b"}}, {"c", {"d"}}}},
        {"|*.txt", {{"", {"*.txt"}}}},
        {"Text|*.txt|Odd label", {{"Text", {"*.txt"}}}},
        {"Nothing||Text|*.txt", {{"Text", {"*.txt"}}}},
        {"Blank| ; |Text|*.txt", {{"Text", {"*.txt"}}}},
        {"", {}},
        {"Only a label", {}},
        {"|", {}},
        {"||||", {}},
        {std::string("Nul\0here|*.t\0t", 14),
         {{std::string("Nul\0here", 8), {std::string("*.t\0t", 5)}}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.filter));
        EXPECT_EQ(ParseDialogFilter(c.filter), c.choices);
    }
}

}  // namespace
}  // namespace quenbrook
