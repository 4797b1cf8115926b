#include "ResultText.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quenbrook {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

}  // namespace

std::string NormaliseLineBreaks(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const char* const end = text.data() + text.size();
    // memchr scans far faster than a loop over single bytes, which matters for the largest
    // answers; one search per kind of break, each resumed only once its find is used up.
    const auto next = [end](const char* from, char c) {
        const void* found = std::memchr(from, c, static_cast<std::size_t>(end - from));
        return found == nullptr ? end : static_cast<const char*>(found);
    };

    std::string normalised;
    // Answers mostly arrive with LF breaks, so each line grows by one byte; an eighth more
    // covers lines down to eight bytes without a reallocation in the middle of a large answer.
    normalised.reserve(text.size() + text.size() / 8 + kLineBreak.size());
    const char* run = text.data();
    const char* cr = next(run, '\r');
    const char* lf = next(run, '\n');
    while (cr != end || lf != end) {
        const char* lineEnd = std::min(cr, lf);
        normalised.append(run, lineEnd);
        normalised.append(kLineBreak);
        run = lineEnd + 1;
        if (lineEnd == cr && run == lf && lf != end) {
            ++run;
        }
        if (cr < run) {
            cr = next(run, '\r');
        }
        if (lf < run) {
            lf = next(run, '\n');
        }
    }
    normalised.append(run, end);
    return normalised;
}

ResultText::ResultText(ResultStorage& storage, std::function<void()> onChange)
    : storage_(storage), onChange_(std::move(onChange)) {}

std::string ResultText::Text() const {
    return storage_.Text();
}

void ResultText::Clear() {
    storage_.SetText({});
}

void ResultText::Replace(std::string_view text) {
    std::string normalised = NormaliseLineBreaks(text);
    // The comparison uses the whole normalised answer, before the cut at a NUL byte: an answer
    // holding a NUL therefore always counts as a change.
    if (normalised == storage_.Text()) {
        return;
    }
    const std::size_t nul = normalised.find('\0');
    if (nul != std::string::npos) {
        normalised.resize(nul);
    }
    storage_.SetText(normalised);
    RaiseChange();
}

void ResultText::AppendLine(std::string_view line) {
    std::string text = storage_.Text();
    const bool atLineStart = text.empty() || text.ends_with(kLineBreak);
    text.reserve(text.size() + line.size() + kLineBreak.size());
    if (atLineStart) {
        text.append(line);
        text.append(kLineBreak);
    } else {
        text.append(kLineBreak);
        text.append(line);
    }
    storage_.SetText(text);
    RaiseChange();
}

void ResultText::RaiseChange() {
    if (onChange_) {
        onChange_();
    }
}

}  // namespace quenbrook
