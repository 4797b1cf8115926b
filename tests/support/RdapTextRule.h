#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "number/render/NumberLabels.h"
#include "rdap/render/RdapLabels.h"

namespace quenbrook::test {

// How much text a body may render to: text <= kRdapTextGrowth x the bodies' size, plus the
// lines that do not come from a body (the URLs, the registrar line, a cut line).
inline constexpr std::size_t kRdapTextGrowth = 8;
inline constexpr std::size_t kRdapTextFixedPart = 1024;

// The labels of both renderers, domains and numbers: they share one set of rules.
inline const std::vector<std::string>& RdapRuleLabels() {
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> all = RdapTextLabels();
        for (const std::string_view label : NumberTextLabels()) {
            all.emplace_back(label);
        }
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return labels;
}

// Why an RDAP text breaks the rule that keeps a server's strings data, or "" when it keeps it:
// single-byte text with CR only before LF and LF only after CR, no NUL, no other control
// character and none of the C1 block, ending in a line break; and every line empty, indented
// by two blanks (prose), one of the renderer's whole lines, or one of its labels then ": ".
inline std::string RdapTextRuleBreak(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const bool breakPair = (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ||
                               (c == '\n' && i > 0 && text[i - 1] == '\r');
        if (!breakPair && (c < 0x20 || c == 0x7F || (c >= 0x80 && c < 0xA0))) {
            return "byte " + std::to_string(c) + " at " + std::to_string(i);
        }
    }
    if (!text.ends_with("\r\n")) {
        return "no line break at the end";
    }
    const auto& labels = RdapRuleLabels();
    const auto& wholeLines = RdapTextWholeLines();
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        const std::string_view line = text.substr(start, end - start);
        start = end + 2;
        if (line.empty() || line.starts_with("  ") ||
            std::find(wholeLines.begin(), wholeLines.end(), line) != wholeLines.end()) {
            continue;
        }
        const std::size_t colon = line.find(": ");
        if (colon == std::string_view::npos ||
            !std::binary_search(labels.begin(), labels.end(), line.substr(0, colon))) {
            return "a line that is not the renderer's: \"" + std::string(line.substr(0, 200)) +
                   "\"";
        }
    }
    return {};
}

}  // namespace quenbrook::test
