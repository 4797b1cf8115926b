#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quenbrook {

// Where the result text lives, such as the window's result area or plain memory. Bytes in,
// bytes out; the rules about line breaks and change events sit above this in ResultText.
class ResultStorage {
public:
    virtual ~ResultStorage() = default;
    virtual std::string Text() const = 0;
    // Must not raise the window's change event itself: ResultText decides when one is due.
    // Abandons a fill in progress.
    virtual void SetText(const std::string& text) = 0;
    // Puts `bytes` after the text, which otherwise stays as it is: putting the whole text back
    // for a line or two would cost a text of tens of megabytes as much as its first showing.
    // Abandons a fill in progress; silent, like SetText.
    virtual void Append(std::string_view bytes) = 0;
    // The last `count` bytes of the text, or the whole text if it is shorter; read without
    // reading the rest.
    virtual std::string Tail(std::size_t count) const = 0;
    // Puts `text` in place, perhaps over several turns of the owner's event loop, then runs
    // `done` on the owner's thread. `text` stays valid for as long as `done` is held. A SetText
    // or Fill before then abandons this fill, and its `done` never runs. Silent, like SetText.
    virtual void Fill(std::string_view text, std::function<void()> done) {
        SetText(std::string(text));
        done();
    }
};

}  // namespace quenbrook
