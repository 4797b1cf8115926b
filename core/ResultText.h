#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "ResultStorage.h"

namespace quenbrook {

// Every CR LF, lone CR and lone LF becomes one CR LF.
std::string NormaliseLineBreaks(std::string_view text);

// The result text and its rules, over whatever stores it. The change handler runs after
// every replace that changed something and after every appended line; clearing is silent.
class ResultText {
public:
    ResultText(ResultStorage& storage, std::function<void()> onChange);

    std::string Text() const;
    void Clear();
    void Replace(std::string_view text);
    void AppendLine(std::string_view line);

private:
    void RaiseChange();

    ResultStorage& storage_;
    std::function<void()> onChange_;
};

}  // namespace quenbrook
