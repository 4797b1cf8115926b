#include "memo/MemoBlocks.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <vector>

#include "memo/TextBytes.h"

namespace quenbrook::ui {

namespace {

// Marks a block that goes on with the line of the block before it. A block the user splits
// keeps its mark in its first half, and the second half, a line of the user's, starts unmarked.
constexpr int kContinuesLine = 1;

// At most this many blocks of grouped lines, whatever the text: about 13 MiB of blocks.
constexpr std::size_t kMostGroupedBlocks = 128 * 1024;

// Whether a line break comes before the block, rather than its being a part of a cut line.
bool StartsLine(const QTextDocument& document, const QTextBlock& block) {
    return block != document.begin() && block.userState() != kContinuesLine;
}

}  // namespace

MemoBlocks::MemoBlocks(std::size_t bytes)
    : fewestPerBlock_(bytes < kGroupedFrom ? 0 : bytes / kMostGroupedBlocks) {}

MemoBlocks MemoBlocks::After(const QTextDocument& document, std::size_t bytes) {
    MemoBlocks blocks(static_cast<std::size_t>(document.characterCount()) + bytes);
    const QString last = document.lastBlock().text();
    blocks.blockChars_ = static_cast<std::size_t>(last.size());
    blocks.lineChars_ =
        static_cast<std::size_t>(last.size() - last.lastIndexOf(QChar::LineSeparator) - 1);
    return blocks;
}

void MemoBlocks::Append(QTextDocument& document, std::string_view bytes) {
    // Each cut adds a block separator.
    QString text(static_cast<qsizetype>(bytes.size() + bytes.size() / kLongestPart + 1),
                 Qt::Uninitialized);
    auto* const begin = reinterpret_cast<char16_t*>(text.data());
    char16_t* out = begin;
    std::vector<qsizetype> continued;
    for (const char byte : bytes) {
        const bool cr = byte == '\r';
        if (byte == '\n' && afterCr_) {
            afterCr_ = false;
            continue;
        }
        afterCr_ = cr;
        if (cr || byte == '\n') {
            if (blockChars_ >= fewestPerBlock_) {
                *out++ = u'\n';
                blockChars_ = 0;
            } else {
                *out++ = QChar::LineSeparator;
                ++blockChars_;
            }
            lineChars_ = 0;
            continue;
        }
        // A line the user made longer than a part is cut where it goes on.
        if (lineChars_ >= kLongestPart) {
            *out++ = u'\n';
            continued.push_back(out - begin);
            blockChars_ = 0;
            lineChars_ = 0;
            cut_ = true;
        }
        *out++ = static_cast<unsigned char>(byte);
        ++blockChars_;
        ++lineChars_;
    }
    text.truncate(out - begin);
    // The end of the document is one before its count: the last block's separator.
    const int start = document.characterCount() - 1;
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    for (const qsizetype at : continued) {
        document.findBlock(start + static_cast<int>(at)).setUserState(kContinuesLine);
    }
}

std::string MemoBlocks::Read(const QTextDocument& document) {
    std::string bytes;
    // Each character is at most two bytes; pages reserved and never written cost nothing.
    bytes.reserve(static_cast<std::size_t>(document.characterCount()) * 2);
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (StartsLine(document, block)) {
            bytes += "\r\n";
        }
        bytes += BytesFromText(block.text());
    }
    return bytes;
}

std::string MemoBlocks::Tail(const QTextDocument& document, std::size_t count) {
    std::string tail;
    for (QTextBlock block = document.lastBlock(); block.isValid() && tail.size() < count;
         block = block.previous()) {
        tail.insert(0, BytesFromText(block.text()));
        if (StartsLine(document, block)) {
            tail.insert(0, "\r\n");
        }
    }
    return tail.substr(tail.size() - std::min(count, tail.size()));
}

}  // namespace quenbrook::ui
