#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "result/ResultStorage.h"

namespace quenbrook {

// Every CR LF, lone CR and lone LF becomes one CR LF.
std::string NormaliseLineBreaks(std::string_view text);

// An answer made ready to replace the result text. Normalising tens of megabytes takes longer
// than a window may stop, so a lookup prepares it on its worker.
struct Replacement {
    std::string normalised;
    // What goes into the text: the bytes before the first NUL.
    std::size_t shown = 0;
};

Replacement PrepareReplacement(std::string_view text);

// The result text and its rules, over whatever stores it. The change handler runs after
// every replace that changed something and after every appended line; clearing is silent.
// A replace may take several turns of the event loop to go in (a fill): until it is complete,
// the text reads as it was before it, so nothing half-shown is ever saved or appended to, and
// its change event comes once, at the end.
class ResultText {
public:
    ResultText(ResultStorage& storage, std::function<void()> onChange);

    std::string Text() const;
    bool Filling() const { return incoming_ != nullptr; }
    // Runs on the owner's thread whenever Filling() turns true or false.
    void SetFillingHandler(std::function<void()> handler);
    void Clear();
    void Replace(std::string_view text);
    void Replace(Replacement replacement);
    void AppendLine(std::string_view line);

private:
    // Puts `text` in place at once. During a fill, `text` is what the text reads as until the
    // answer is in, and the answer goes on going in, to replace it as one arriving after it.
    void Put(std::string text);
    void FillIncoming();
    void RaiseChange();
    void SetIncoming(std::shared_ptr<const Replacement> incoming);

    ResultStorage& storage_;
    std::function<void()> onChange_;
    std::function<void()> onFilling_;
    std::shared_ptr<const Replacement> incoming_;
    // The text while `incoming_` goes in.
    std::string before_;
};

}  // namespace quenbrook
