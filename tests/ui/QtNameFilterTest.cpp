/*
 * Checks QtNameFilterOf, which turns a FilterChoice, a label with its patterns, into a Qt name
 * filter of the form "label (patterns)". The patterns are joined by spaces, "*.*" becomes "*", and
 * no patterns at all gives "*". A trailing group in the label is replaced by the choice's own
 * patterns unless it already lists them, ignoring case.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "adapters/QtNameFilter.h"
#include "result/DialogFilter.h"
#include "result/SaveDialog.h"

namespace quenbrook::ui {
namespace {

struct QtCase {
    FilterChoice choice;
    std::string nameFilter;
};

TEST(QtNameFilter, GivesQtFiltersThatShowWhatTheyMatch) {
    // For example, "Old (*.log)" with the pattern "*.txt" gives "Old (*.txt)", while "Images (PNG,
    // JPEG)" holds no patterns and gets "(*.png)" appended.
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

TEST(QtNameFilter, TheSaveDialogOffersTextFilesFirstThenEveryFile) {
    std::vector<std::string> nameFilters;
    // The filter string of the program's save dialog parses into two choices, text files first.
    for (const FilterChoice& choice : ParseDialogFilter(kSaveDialogFilter)) {
        nameFilters.push_back(QtNameFilterOf(choice));
    }
    EXPECT_EQ(nameFilters, (std::vector<std::string>{"Text files (*.txt)", "Any file (*)"}));
}

}  // namespace
}  // namespace quenbrook::ui
