#pragma once

#include <string>

#include "ResultStorage.h"

namespace quenbrook {

class MemoryResultStorage final : public ResultStorage {
public:
    std::string Text() const override { return text_; }
    void SetText(const std::string& text) override { text_ = text; }

private:
    std::string text_;
};

}  // namespace quenbrook
