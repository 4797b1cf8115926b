#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace quenbrook {

// One line of a WHOIS answer split into its label and value: "Label: value",
// "[Label]   value" and "Label.......: value" all give a label in lower case with its runs of
// blanks made one and its trailing dots, brackets and leading asterisks gone. A line with
// neither a colon nor a bracketed label has no label; it is just text.
struct WhoisLine {
    std::string label;
    std::string_view value;
    // The whole line without its line break and surrounding blanks.
    std::string_view text;
    bool labelled = false;
    // A comment line of the registry's ("% ...", "# ..."), its marks stripped from text.
    bool comment = false;
};

WhoisLine SplitWhoisLine(std::string_view line);

// The text in lower case with runs of blanks made one, for comparing words that registries space
// as they like.
std::string FoldedWords(std::string_view text);

// Calls `each` with every item of a comma-separated value ("a, b,c"), in order, trimmed of
// blanks and controls; an item that is then empty is passed over.
void ForEachListed(std::string_view value, const std::function<void(std::string_view)>& each);

}  // namespace quenbrook
