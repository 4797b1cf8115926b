#include "FakeSaveDialog.h"

#include <gtest/gtest.h>

namespace quenbrook::test {

std::optional<std::string> FakeSaveDialog::Execute(const std::string& name) {
    offered.push_back(name);
    if (answers.empty()) {
        ADD_FAILURE() << "dialog shown more often than scripted";
        return std::nullopt;
    }
    std::optional<std::string> answer = answers.front();
    answers.pop_front();
    return answer;
}

}  // namespace quenbrook::test
