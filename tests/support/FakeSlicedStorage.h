#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "result/ResultStorage.h"

namespace quenbrook::test {

// The result text kept in a string, with every fill held half done until the test finishes it,
// as the window's result area is between its slices: whoever reads the storage meanwhile sees
// a half-shown answer, which the result text must never hand on.
class FakeSlicedStorage final : public ResultStorage {
public:
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override {
        text_ = text;
        done_ = {};
    }
    void Append(std::string_view bytes) override {
        text_.append(bytes);
        done_ = {};
    }
    std::string Tail(std::size_t count) const override {
        return text_.substr(text_.size() - std::min(count, text_.size()));
    }
    void Fill(std::string_view text, std::function<void()> done) override {
        ++fills;
        incoming_ = text;
        text_ = std::string(text.substr(0, text.size() / 2));
        done_ = std::move(done);
    }
    bool Filling() const { return static_cast<bool>(done_); }
    void FinishFill() {
        text_ = std::string(incoming_);
        std::exchange(done_, {})();
    }

    int fills = 0;

private:
    std::string text_;
    std::string_view incoming_;
    std::function<void()> done_;
};

}  // namespace quenbrook::test
