#include "result/DialogFilter.h"

#include <cstddef>
#include <utility>

#include "text/AsciiCase.h"
#include "text/Trim.h"

namespace quenbrook {

namespace {

std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t end = text.find(separator); end != std::string_view::npos;
         end = text.find(separator, start)) {
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    parts.push_back(text.substr(start));
    return parts;
}

std::vector<std::string> PatternsOf(std::string_view list) {
    std::vector<std::string> patterns;
    for (const std::string_view part : Split(list, ';')) {
        const std::string_view pattern = TrimControls(part);
        if (!pattern.empty()) {
            patterns.emplace_back(pattern);
        }
    }
    return patterns;
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// Qt splits the patterns in the parentheses at blanks only.
bool SamePatterns(std::string_view group, const std::vector<std::string>& patterns) {
    std::vector<std::string_view> words;
    for (const std::string_view word : Split(group, ' ')) {
        if (!word.empty()) {
            words.push_back(word);
        }
    }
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

std::vector<FilterChoice> ParseDialogFilter(std::string_view filter) {
    const std::vector<std::string_view> parts = Split(filter, '|');
    std::vector<FilterChoice> choices;
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::vector<std::string> patterns = PatternsOf(parts[i + 1]);
        if (!patterns.empty()) {
            choices.push_back(FilterChoice{std::string(parts[i]), std::move(patterns)});
        }
    }
    return choices;
}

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

}  // namespace quenbrook
