/*
 * Builds each line straight onto the shared text: indent, label, an optional field name, ": ",
 * then the value through the single-byte conversion. End closes every line with CRLF, checks this
 * part's size against the limit and counts one stop-check step. Prose and Blank use the same End,
 * so every line, even an empty one, is measured and counted the same way.
 */
#include "rdap/render/RdapTextLines.h"

#include "text/SingleByteText.h"

namespace quenbrook {

void RdapTextLines::Add(std::string_view label, std::string_view utf8) {
    Labelled("", label, {}, utf8);
}

void RdapTextLines::Add(std::string_view prefix, RdapContactField field, std::string_view utf8) {
    const std::string_view name = ContactFieldLabel(field);
    // When FieldNameHoldsPrefix reports the prefix inside the field's label, the label is written
    // alone instead of prefix followed by label.
    if (FieldNameHoldsPrefix(prefix, name)) {
        Labelled("", name, {}, utf8);
        return;
    }
    Labelled("", prefix, name, utf8);
}

void RdapTextLines::AddIndented(std::string_view label, std::string_view utf8) {
    Labelled("  ", label, {}, utf8);
}

void RdapTextLines::Prose(std::string_view utf8) {
    for (;;) {
        const std::size_t end = utf8.find('\n');
        std::string_view line = utf8.substr(0, end);
        // Splitting on '\n' leaves the '\r' of a CRLF break at the line's end; dropping it keeps a
        // stray carriage return out of the text.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        const std::size_t lineStart = text_.size();
        // An empty prose line gets no indent but still ends with CRLF, so the gaps between
        // paragraphs stay.
        if (!line.empty()) {
            text_ += "  ";
            Value(line);
        }
        End(lineStart);
        if (end == std::string_view::npos) {
            return;
        }
        // end + 1 skips the '\n' itself; prose ending in a break yields one more empty line before
        // the loop returns.
        utf8.remove_prefix(end + 1);
    }
}

void RdapTextLines::Blank() {
    End(text_.size());
}

void RdapTextLines::Labelled(std::string_view indent, std::string_view label,
                             std::string_view field, std::string_view utf8) {
    if (utf8.empty()) {
        return;
    }
    const std::size_t lineStart = text_.size();
    text_ += indent;
    text_ += label;
    if (!field.empty()) {
        text_ += ' ';
        text_ += field;
    }
    text_ += ": ";
    Value(utf8);
    End(lineStart);
}

void RdapTextLines::Value(std::string_view utf8) {
    text_ += ToSingleByte(utf8);
}

void RdapTextLines::End(std::size_t lineStart) {
    text_ += "\r\n";
    // Measured from start_, the text's size when this part began, so only this part's lines count.
    // The text is cut back to lineStart before throwing, so it ends on the last whole line. Step
    // runs only for lines that are kept.
    if (text_.size() - start_ > limit_) {
        text_.resize(lineStart);
        throw Full{};
    }
    stop_.Step();
}

}  // namespace quenbrook
