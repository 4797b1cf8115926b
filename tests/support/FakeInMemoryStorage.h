#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "result/ResultStorage.h"

namespace quenbrook::test {

// The result text kept in a string, for tests and fuzzers that need no window. Not to be
// confused with the window's MemoResultStorage, which keeps it in Memo1.
class FakeInMemoryStorage final : public ResultStorage {
public:
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }
    void Append(std::string_view bytes) override { text_.append(bytes); }
    std::string Tail(std::size_t count) const override {
        return text_.substr(text_.size() - std::min(count, text_.size()));
    }

private:
    std::string text_;
};

}  // namespace quenbrook::test
