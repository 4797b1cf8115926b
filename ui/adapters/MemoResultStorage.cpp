#include "adapters/MemoResultStorage.h"

#include <QPlainTextEdit>

#include <utility>

#include "memo/MemoBlocks.h"

namespace quenbrook::ui {

MemoResultStorage::MemoResultStorage(QPlainTextEdit& memo) : memo_(memo), fill_(memo) {}

std::string MemoResultStorage::Text() const {
    return MemoBlocks::Read(*memo_.document());
}

void MemoResultStorage::SetText(const std::string& text) {
    fill_.Put(text);
}

void MemoResultStorage::Append(std::string_view bytes) {
    fill_.Append(bytes);
}

std::string MemoResultStorage::Tail(std::size_t count) const {
    return MemoBlocks::Tail(*memo_.document(), count);
}

void MemoResultStorage::Fill(std::string_view text, std::function<void()> done) {
    fill_.Start(text, std::move(done));
}

}  // namespace quenbrook::ui
