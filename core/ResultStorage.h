#pragma once

#include <string>

namespace quenbrook {

// Where the result text lives: the window's result area, or memory in tests. Bytes in, bytes
// out; the rules about line breaks and change events sit above this in ResultText.
class ResultStorage {
public:
    virtual ~ResultStorage() = default;
    virtual std::string Text() const = 0;
    // Must not raise the window's change event itself: ResultText decides when one is due.
    virtual void SetText(const std::string& text) = 0;
};

}  // namespace quenbrook
