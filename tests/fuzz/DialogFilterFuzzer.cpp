#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzCheck.h"
#include "adapters/QtNameFilter.h"
#include "result/DialogFilter.h"
#include "text/AsciiCase.h"

namespace {

using quenbrook::FilterChoice;

// The characters Qt's file dialog accepts inside the parenthesised pattern group of a name
// filter; a group with any other character is not taken for patterns at all.
bool QtTakesInGroup(char c) {
    static constexpr std::string_view kOthers = "_.,*? +;#-[]@{}/!<>$%&=^~:|";
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           kOthers.find(c) != std::string_view::npos;
}

std::vector<std::string> SplitAtBlanks(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : text) {
        if (c == ' ') {
            if (!word.empty()) {
                words.push_back(word);
            }
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) {
        words.push_back(word);
    }
    return words;
}

// The patterns Qt's file dialog reads out of a name filter. It matches the filter against
// "^(.*)\((group characters*)\)$", whose '.' takes anything but a line feed and whose '$' also
// matches before a final line feed, and splits the group at blanks; a filter that does not
// match is split whole.
std::vector<std::string> PatternsQtReads(std::string_view filter) {
    std::string_view body = filter;
    if (body.ends_with('\n')) {
        body.remove_suffix(1);
    }
    const std::size_t open = body.rfind('(');
    if (body.ends_with(')') && open != std::string_view::npos &&
        body.substr(0, open).find('\n') == std::string_view::npos) {
        const std::string_view group = body.substr(open + 1, body.size() - open - 2);
        bool taken = true;
        for (const char c : group) {
            taken = taken && QtTakesInGroup(c);
        }
        if (taken) {
            return SplitAtBlanks(group);
        }
    }
    return SplitAtBlanks(filter);
}

// Qt can hold a pattern only if the pattern is one word of group characters.
bool QtCanHold(const std::string& pattern) {
    for (const char c : pattern) {
        if (c == ' ' || !QtTakesInGroup(c)) {
            return false;
        }
    }
    return true;
}

void CheckChoice(const FilterChoice& choice) {
    FUZZ_CHECK(choice.label.find('|') == std::string::npos);
    FUZZ_CHECK(!choice.patterns.empty());
    bool expressible = true;
    for (const std::string& pattern : choice.patterns) {
        FUZZ_CHECK(!pattern.empty());
        FUZZ_CHECK(pattern.find_first_of("|;") == std::string::npos);
        FUZZ_CHECK(static_cast<unsigned char>(pattern.front()) > 32);
        FUZZ_CHECK(static_cast<unsigned char>(pattern.back()) > 32);
        expressible = expressible && QtCanHold(pattern);
    }

    const std::string nameFilter = quenbrook::ui::QtNameFilterOf(choice);
    FUZZ_CHECK(nameFilter.ends_with(')'));
    if (!expressible) {
        return;
    }
    // Whatever the label says, the dialog must match by exactly the choice's patterns.
    const std::vector<std::string> read = PatternsQtReads(nameFilter);
    FUZZ_CHECK(read.size() == choice.patterns.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
        const std::string& wanted = choice.patterns[i] == "*.*" ? "*" : choice.patterns[i];
        FUZZ_CHECK(quenbrook::SameIgnoringAsciiCase(read[i], wanted));
    }
}

std::string Joined(const std::vector<FilterChoice>& choices) {
    std::string filter;
    for (const FilterChoice& choice : choices) {
        if (!filter.empty()) {
            filter += '|';
        }
        filter += choice.label + '|';
        for (std::size_t i = 0; i < choice.patterns.size(); ++i) {
            filter += (i == 0 ? "" : ";") + choice.patterns[i];
        }
    }
    return filter;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view filter(reinterpret_cast<const char*>(data), size);
    const std::vector<FilterChoice> choices = quenbrook::ParseDialogFilter(filter);
    std::size_t bars = 0;
    for (const char c : filter) {
        bars += c == '|' ? 1 : 0;
    }
    FUZZ_CHECK(choices.size() <= (bars + 1) / 2);
    for (const FilterChoice& choice : choices) {
        CheckChoice(choice);
    }
    // Written back in the same notation, the choices read the same.
    FUZZ_CHECK(quenbrook::ParseDialogFilter(Joined(choices)) == choices);
    return 0;
}
