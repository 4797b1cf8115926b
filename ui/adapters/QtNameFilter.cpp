#include "adapters/QtNameFilter.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "text/AsciiCase.h"

namespace quenbrook::ui {

namespace {

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Qt splits the patterns in the parentheses at blanks only.
std::vector<std::string_view> WordsBetweenBlanks(std::string_view text) {
    std::vector<std::string_view> words;
    for (std::size_t start = text.find_first_not_of(' '); start != std::string_view::npos;
         start = text.find_first_not_of(' ', start)) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end;
    }
    return words;
}

bool SamePatterns(std::string_view group, const std::vector<std::string>& patterns) {
    const std::vector<std::string_view> words = WordsBetweenBlanks(group);
    if (words.size() != patterns.size()) {
        return false;
    }
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!SameIgnoringAsciiCase(words[i], patterns[i])) {
            return false;
        }
    }
    return true;
}

// Qt reads the patterns out of the group only when the filter is one line: before a line feed
// its reading stops matching and it takes every word of the filter for a pattern. A label shows
// on one line anyway, so each line break in it becomes a blank.
std::string OnOneLine(std::string_view label) {
    std::string line(label);
    for (char& c : line) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return line;
}

}  // namespace

// Qt takes the patterns from the last parenthesised group of a name filter. Labels written for
// a dialog that shows the label alone already end in such a group, "Text files (*.txt)", so
// appending the patterns would show them twice: "Text files (*.txt) (*.TXT)". Where the label's
// own group names the patterns, up to case, which Qt ignores when matching, the label is the
// whole filter; where it names others ("Any file (*.*)" once "*.*" is "*"), the group is
// replaced by the patterns Qt is to use, so that the user reads what the dialog does.
std::string QtNameFilterOf(const FilterChoice& choice) {
    std::vector<std::string> patterns;
    for (const std::string& pattern : choice.patterns) {
        patterns.push_back(pattern == "*.*" ? "*" : pattern);
    }
    if (patterns.empty()) {
        patterns.emplace_back("*");
    }
    std::string group;
    for (const std::string& pattern : patterns) {
        group += group.empty() ? pattern : " " + pattern;
    }

    const std::string oneLine = OnOneLine(choice.label);
    std::string_view label = TrimEnd(oneLine);
    if (!label.empty() && label.back() == ')') {
        const std::size_t open = label.rfind('(');
        if (open != std::string_view::npos) {
            const std::string_view inside = label.substr(open + 1, label.size() - open - 2);
            if (inside.find_first_of("*?") != std::string_view::npos) {
                if (SamePatterns(inside, patterns)) {
                    return std::string(label);
                }
                label = TrimEnd(label.substr(0, open));
            }
        }
    }
    return label.empty() ? "(" + group + ")" : std::string(label) + " (" + group + ")";
}

}  // namespace quenbrook::ui
