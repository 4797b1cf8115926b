#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

#include "memo/MemoFill.h"
#include "result/ResultStorage.h"

class QPlainTextEdit;

namespace quenbrook::ui {

// The result area as the core's result text storage.
class MemoResultStorage : public quenbrook::ResultStorage {
public:
    explicit MemoResultStorage(QPlainTextEdit& memo);

    std::string Text() const override;
    // The area's own change signal stays silent: the result text raises the change event.
    void SetText(const std::string& text) override;
    void Append(std::string_view bytes) override;
    std::string Tail(std::size_t count) const override;
    // A slice at a time from the event loop, so that no text is too long for the window.
    void Fill(std::string_view text, std::function<void()> done) override;

    MemoFill& Slices() { return fill_; }

private:
    QPlainTextEdit& memo_;
    MemoFill fill_;
};

}  // namespace quenbrook::ui
