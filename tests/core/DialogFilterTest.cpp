#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "result/DialogFilter.h"
#include "result/SaveDialog.h"

namespace quenbrook {

void PrintTo(const FilterChoice& choice, std::ostream* out) {
    *out << '{' << ::testing::PrintToString(choice.label) << ", "
         << ::testing::PrintToString(choice.patterns) << '}';
}

namespace {

struct ParseCase {
    std::string filter;
    std::vector<FilterChoice> choices;
};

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

struct QtCase {
    FilterChoice choice;
    std::string nameFilter;
};

TEST(DialogFilter, GivesQtFiltersThatShowWhatTheyMatch) {
    const QtCase cases[] = {
        {{"Text files (*.txt)", {"*.TXT"}}, "Text files (*.txt)"},
        {{"Any file (*.*)", {"*.*"}}, "Any file (*)"},
        {{"Any file (*)", {"*.*"}}, "Any file (*)"},
        {{"Everything", {"*.*"}}, "Everything (*)"},
        {{"Logs", {"*.log", "*.txt"}}, "Logs (*.log *.txt)"},
        {{"Logs (*.log;*.txt)", {"*.log", "*.txt"}}, "Logs (*.log *.txt)"},
        {{"Logs (*.LOG *.TXT)", {"*.log", "*.txt"}}, "Logs (*.LOG *.TXT)"},
        {{"Mixed", {"*.txt", "*.*"}}, "Mixed (*.txt *)"},
        {{"Old (*.log)", {"*.txt"}}, "Old (*.txt)"},
        {{"Text (*.txt)  ", {"*.txt"}}, "Text (*.txt)"},
        {{"Images (PNG, JPEG)", {"*.png"}}, "Images (PNG, JPEG) (*.png)"},
        {{"Nested (a (*.txt))", {"*.txt"}}, "Nested (a (*.txt)"},
        {{"", {"*.txt"}}, "(*.txt)"},
        {{"(*.log)", {"*.txt"}}, "(*.txt)"},
        {{"No pattern", {}}, "No pattern (*)"},
        {{")", {"*.txt"}}, ") (*.txt)"},
        {{"()", {"*.txt"}}, "() (*.txt)"},
    };
    for (const QtCase& c : cases) {
        SCOPED_TRACE(c.choice.label);
        EXPECT_EQ(QtNameFilterOf(c.choice), c.nameFilter);
    }
}

TEST(DialogFilter, TheSaveDialogOffersTextFilesFirstThenEveryFile) {
    std::vector<std::string> nameFilters;
    for (const FilterChoice& choice : ParseDialogFilter(kSaveDialogFilter)) {
        nameFilters.push_back(QtNameFilterOf(choice));
    }
    EXPECT_EQ(nameFilters, (std::vector<std::string>{"Text files (*.txt)", "Any file (*)"}));
}

}  // namespace
}  // namespace quenbrook
