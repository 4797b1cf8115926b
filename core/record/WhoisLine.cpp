/*
 * Splits each raw line into a folded label and its value, and splits a comma list into items.
 * SplitWhoisLine tries a bracketed label first, then a colon within the first 81 bytes.
 * FoldedWords normalises the label so that WhoisFieldOfLabel can match it exactly. The value and
 * text are views into the caller's line.
 */
#include "record/WhoisLine.h"

#include <cstddef>

#include "text/Trim.h"

namespace quenbrook {

namespace {

// A label is short; a colon further along belongs to a sentence or a URL, not a label.
constexpr std::size_t kLongestLabel = 80;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Stripped(std::string_view text, std::string_view marks) {
    while (!text.empty() && marks.find(text.front()) != std::string_view::npos) {
        text.remove_prefix(1);
    }
    while (!text.empty() && marks.find(text.back()) != std::string_view::npos) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::string FoldedWords(std::string_view text) {
    text = TrimControls(text);
    // Folding never lengthens the text, so a buffer of its size is enough.
    std::string folded(text.size(), ' ');
    std::size_t size = 0;
    bool blank = false;
    for (const char c : text) {
        if (IsBlank(c)) {
            blank = true;
            continue;
        }
        // A run of blanks is written as one space, and only before the next word: "Creation
        // Date" gives "creation date", and trailing blanks vanish.
        if (blank) {
            folded[size++] = ' ';
            blank = false;
        }
        // Only ASCII letters are lowered; UTF-8 and escape bytes pass through unchanged.
        folded[size++] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    }
    folded.resize(size);
    return folded;
}

WhoisLine SplitWhoisLine(std::string_view line) {
    WhoisLine split;
    line = TrimControls(line);
    split.text = line;
    if (!line.empty() && (line.front() == '%' || line.front() == '#')) {
        split.comment = true;
        split.text = TrimControls(Stripped(line, "%# \t"));
        return split;
    }
    std::size_t end = std::string_view::npos;
    std::size_t valueAt = 0;
    if (!line.empty() && line.front() == '[') {
        end = line.find(']');
        // "[Domain Name]   EXAMPLE.JP" gives the label "domain name" and the value "EXAMPLE.JP". A
        // missing or distant ] falls back to the colon search.
        if (end != std::string_view::npos && end <= kLongestLabel) {
            valueAt = end + 1;
            split.label = FoldedWords(line.substr(1, end - 1));
        }
    }
    if (split.label.empty()) {
        // Only a colon at byte 80 or earlier counts, so a colon deep in a sentence never makes a
        // label.
        const std::size_t colon = line.substr(0, kLongestLabel + 1).find(':');
        if (colon == std::string_view::npos) {
            return split;
        }
        // "http://..." and "12:00" are values, not labels.
        if (colon + 2 < line.size() && line[colon + 1] == '/' && line[colon + 2] == '/') {
            return split;
        }
        // "Registrar......: X" loses its dots and gives "registrar". A line that starts with a
        // colon leaves an empty label and stays unlabelled.
        split.label = FoldedWords(Stripped(line.substr(0, colon), ".*[] \t"));
        valueAt = colon + 1;
    }
    if (split.label.empty()) {
        return split;
    }
    split.labelled = true;
    split.value = TrimControls(line.substr(valueAt));
    return split;
}

void ForEachListed(std::string_view value, const std::function<void(std::string_view)>& each) {
    std::size_t at = 0;
    // Looping while at <= size lets an empty final item be formed and then skipped. So "a, b,"
    // yields "a" and "b", and an empty value yields nothing.
    while (at <= value.size()) {
        std::size_t comma = value.find(',', at);
        if (comma == std::string_view::npos) {
            comma = value.size();
        }
        const std::string_view one = TrimControls(value.substr(at, comma - at));
        if (!one.empty()) {
            each(one);
        }
        at = comma + 1;
    }
}

}  // namespace quenbrook
