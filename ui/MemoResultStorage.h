#pragma once

#include <QString>

#include <string>
#include <string_view>

#include "ResultStorage.h"

class QPlainTextEdit;

namespace quenbrook::ui {

// One character per byte; CR LF, lone CR and lone LF each become one line break.
QString TextFromBytes(std::string_view bytes);
// Line breaks of either kind the area holds become CR LF; a character with no byte of its own
// (typed or pasted beyond Latin-1) becomes '?'.
std::string BytesFromText(const QString& text);

// The result area as the core's result text storage.
class MemoResultStorage : public quenbrook::ResultStorage {
public:
    explicit MemoResultStorage(QPlainTextEdit& memo);

    std::string Text() const override;
    // The area's own change signal stays silent: the result text raises the change event.
    void SetText(const std::string& text) override;

private:
    QPlainTextEdit& memo_;
};

}  // namespace quenbrook::ui
