#include "result/ResultText.h"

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

Replacement PrepareReplacement(std::string_view text) {
    Replacement replacement{NormaliseLineBreaks(text), 0};
    replacement.shown = std::min(replacement.normalised.find('\0'), replacement.normalised.size());
    return replacement;
}

ResultText::ResultText(ResultStorage& storage, std::function<void()> onChange)
    : storage_(storage), onChange_(std::move(onChange)) {}

void ResultText::SetFillingHandler(std::function<void()> handler) {
    onFilling_ = std::move(handler);
}

std::string ResultText::Text() const {
    return incoming_ ? before_ : storage_.Text();
}

void ResultText::Clear() {
    Put({});
}

void ResultText::Replace(std::string_view text) {
    Replace(PrepareReplacement(text));
}

void ResultText::Replace(Replacement replacement) {
    std::string current = Text();
    // The comparison uses the whole normalised answer, before the cut at a NUL byte: an answer
    // holding a NUL therefore always counts as a change.
    if (replacement.normalised == current) {
        return;
    }
    before_ = std::move(current);
    // A fill this one supersedes keeps its bytes until the storage has let go of them.
    const auto superseded = incoming_;
    SetIncoming(std::make_shared<const Replacement>(std::move(replacement)));
    FillIncoming();
}

void ResultText::AppendLine(std::string_view line) {
    // While an answer goes in, the text is `before_`; otherwise only its end is read, as the
    // rest stays where it is.
    const std::string end =
        incoming_ ? before_.substr(before_.size() - std::min(before_.size(), kLineBreak.size()))
                  : storage_.Tail(kLineBreak.size());
    const bool atLineStart = end.empty() || end == kLineBreak;
    std::string added;
    added.reserve(line.size() + kLineBreak.size());
    if (atLineStart) {
        added.append(line);
        added.append(kLineBreak);
    } else {
        added.append(kLineBreak);
        added.append(line);
    }
    if (incoming_) {
        Put(before_ + added);
    } else {
        storage_.Append(added);
    }
    RaiseChange();
}

void ResultText::Put(std::string text) {
    if (!incoming_) {
        storage_.SetText(text);
        return;
    }
    // Landing on the new text, the answer is held to the replace rule afresh.
    if (incoming_->normalised == text) {
        storage_.SetText(text);
        before_.clear();
        SetIncoming(nullptr);
        return;
    }
    // The storage goes on with the answer where it is: starting it over would cost the whole
    // fill again for every press meanwhile, and the answer replaces this text all the same.
    before_ = std::move(text);
}

void ResultText::FillIncoming() {
    std::shared_ptr<const Replacement> incoming = incoming_;
    const std::string_view shown =
        std::string_view(incoming->normalised).substr(0, incoming->shown);
    storage_.Fill(shown, [this, incoming = std::move(incoming)] {
        before_ = std::string();
        SetIncoming(nullptr);
        RaiseChange();
    });
}

void ResultText::SetIncoming(std::shared_ptr<const Replacement> incoming) {
    const bool wasFilling = Filling();
    incoming_ = std::move(incoming);
    if (Filling() != wasFilling && onFilling_) {
        onFilling_();
    }
}

void ResultText::RaiseChange() {
    if (onChange_) {
        onChange_();
    }
}

}  // namespace quenbrook
