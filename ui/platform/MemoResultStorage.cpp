#include "platform/MemoResultStorage.h"

#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextDocument>

#include <utility>

#include "platform/TextBytes.h"

namespace quenbrook::ui {

MemoResultStorage::MemoResultStorage(QPlainTextEdit& memo) : memo_(memo), fill_(memo) {}

std::string MemoResultStorage::Text() const {
    // toPlainText() would turn U+00A0 into a blank; the raw text keeps every character.
    return BytesFromText(memo_.document()->toRawText());
}

void MemoResultStorage::SetText(const std::string& text) {
    fill_.Abandon();
    const QSignalBlocker silent(&memo_);
    memo_.setPlainText(TextFromBytes(text));
}

void MemoResultStorage::Fill(std::string_view text, std::function<void()> done) {
    fill_.Start(text, std::move(done));
}

}  // namespace quenbrook::ui
