#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "result/SaveDialog.h"

namespace quenbrook::test {

// Answers with the scripted paths in turn (nothing: cancel) and remembers what it was given.
// Shown more often than scripted, it fails the test and cancels.
class FakeSaveDialog final : public SaveDialog {
public:
    std::deque<std::optional<std::string>> answers;
    std::vector<std::string> offered;
    std::vector<FilterChoice> filter;
    std::string defaultExt;

    void SetFilter(const std::vector<FilterChoice>& value) override { filter = value; }
    void SetDefaultExt(const std::string& value) override { defaultExt = value; }
    std::optional<std::string> Execute(const std::string& name) override;
};

}  // namespace quenbrook::test
