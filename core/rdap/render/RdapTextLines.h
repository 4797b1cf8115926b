#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "rdap/RdapStopCheck.h"
#include "rdap/render/RdapLabels.h"

namespace quenbrook {

// The lines of one record's part of the RDAP text, appended to the whole text. Labels are the
// renderer's own; every value and every line of prose goes through the single-byte conversion,
// so no line break, NUL or control character of a server's reaches the text. Each line is one
// step of the stop check. A line that would take the part past its limit is left out and Full
// is thrown instead.
class RdapTextLines {
public:
    struct Full {};

    RdapTextLines(std::string& text, std::size_t limit, RdapStopCheck& stop)
        : text_(text), start_(text.size()), limit_(limit), stop_(stop) {}

    // "<label>: <value>"; nothing when the value is empty.
    void Add(std::string_view label, std::string_view utf8);
    // "<prefix> <field>: <value>", as in "Registrant Email: ..."; nothing when it is empty.
    void Add(std::string_view prefix, RdapContactField field, std::string_view utf8);
    // "  <label>: <value>", inside an indented notice or remark.
    void AddIndented(std::string_view label, std::string_view utf8);
    // Server prose that may hold line breaks of its own: each line indented by two blanks.
    void Prose(std::string_view utf8);
    void Blank();
    RdapStopCheck& Stop() { return stop_; }

private:
    // Pieces go straight onto the text: a 1 MiB answer makes tens of thousands of lines, and a
    // temporary string per line cost as much as the rest of the work.
    void Labelled(std::string_view indent, std::string_view label, std::string_view field,
                  std::string_view utf8);
    void Value(std::string_view utf8);
    void End(std::size_t lineStart);

    std::string& text_;
    std::size_t start_;
    std::size_t limit_;
    RdapStopCheck& stop_;
};

}  // namespace quenbrook
