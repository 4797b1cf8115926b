/*
 * Parses a dialog filter string into choices. The string alternates a label and a ';'-separated
 * pattern list, with '|' between each part.
 */
#include "result/DialogFilter.h"

#include <cstddef>
#include <string>
#include <utility>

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
    // There is always one more part than separators, so "" gives one empty part and "a|" gives "a"
    // and "".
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

}  // namespace

std::vector<FilterChoice> ParseDialogFilter(std::string_view filter) {
    const std::vector<std::string_view> parts = Split(filter, '|');
    std::vector<FilterChoice> choices;
    // Parts pair up as a label, then its patterns. "Text|*.txt|All" yields only the Text choice,
    // and a choice whose patterns all trim to nothing is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        std::vector<std::string> patterns = PatternsOf(parts[i + 1]);
        if (!patterns.empty()) {
            choices.push_back(FilterChoice{std::string(parts[i]), std::move(patterns)});
        }
    }
    return choices;
}

}  // namespace quenbrook
