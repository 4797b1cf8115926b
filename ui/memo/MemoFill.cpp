#include "memo/MemoFill.h"

#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QTextDocument>

#include <malloc.h>

#include <algorithm>
#include <utility>

#include "memo/MemoBlocks.h"

namespace quenbrook::ui {

namespace {

// Well under the 50 ms a window may stop, with room for the paint and input between slices
// and for a slice that takes longer than the one before.
constexpr qint64 kSliceBudgetNs = 8'000'000;
constexpr double kLargestGrowth = 1.5;
constexpr std::size_t kFirstSlice = 64 * 1024;
constexpr std::size_t kSmallestSlice = 4 * 1024;
// A slice is held twice over while it goes in, as bytes and as characters.
constexpr std::size_t kLargestSlice = 4 * 1024 * 1024;
constexpr int kMappedFrom = 1024 * 1024;

// The document's text and piece tables grow by doubling as the slices go in. Once glibc has
// freed one large block it serves blocks of up to 32 MiB from the heap, where growing one copies
// it whole, many times a slice's budget for the tens of megabytes of a large answer. From a
// fixed size up every block gets pages of its own, which grow by being remapped, so a slice
// costs what its own bytes cost.
void KeepLargeBlocksMapped() {
#ifdef __GLIBC__
    static const int set = mallopt(M_MMAP_THRESHOLD, kMappedFrom);
    static_cast<void>(set);
#endif
}

// Ends a slice after a line break, the last one within its size, or else where the area's
// blocks cut a long line (MemoBlocks), the first cut beyond the size. A block cut over two
// slices would be laid out again by each of them; whole, a block costs its layout once. Only the
// slice's own bytes and those up to the cut are searched: on a line of many megabytes, a search
// to either end of the text would cost every slice as much as the whole line.
std::size_t SliceEnd(std::string_view bytes, std::size_t from, std::size_t size) {
    if (bytes.size() - from <= size) {
        return bytes.size();
    }
    const std::size_t lineEnd = bytes.substr(from, size).rfind('\n');
    if (lineEnd != std::string_view::npos) {
        return from + lineEnd + 1;
    }
    // A slice starts where a line or one of its cut parts does, so the cuts fall a whole number
    // of parts after it.
    const std::size_t part = MemoBlocks::kLongestPart;
    const std::size_t end = from + size;
    const std::size_t cut = std::min(bytes.size(), from + (size + part - 1) / part * part);
    const std::size_t nextLineEnd = bytes.substr(end, cut - end).find('\n');
    return nextLineEnd == std::string_view::npos ? cut : end + nextLineEnd + 1;
}

}  // namespace

MemoFill::MemoFill(QPlainTextEdit& memo) : memo_(memo) {
    KeepLargeBlocksMapped();
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &MemoFill::NextSlice);
}

void MemoFill::Start(std::string_view bytes, std::function<void()> done) {
    if (!Running()) {
        wasReadOnly_ = memo_.isReadOnly();
        hadUndo_ = memo_.document()->isUndoRedoEnabled();
    }
    bytes_ = bytes;
    filled_ = 0;
    sliceBytes_ = kFirstSlice;
    blocks_ = MemoBlocks(bytes.size());
    ShowCutLines(false);
    done_ = std::move(done);
    memo_.setReadOnly(true);
    // A history of every slice would cost as much memory again as the text.
    memo_.document()->setUndoRedoEnabled(false);
    timer_.start();
}

void MemoFill::Put(std::string_view bytes) {
    Abandon();
    {
        const QSignalBlocker silent(&memo_);
        memo_.setPlainText(QString());
    }
    MemoBlocks blocks(bytes.size());
    AppendAtOnce(blocks, bytes);
    ShowCutLines(blocks.CutLines());
}

void MemoFill::Append(std::string_view bytes) {
    Abandon();
    MemoBlocks blocks = MemoBlocks::After(*memo_.document(), bytes.size());
    AppendAtOnce(blocks, bytes);
    ShowCutLines(cutLines_ || blocks.CutLines());
}

void MemoFill::AppendAtOnce(MemoBlocks& blocks, std::string_view bytes) {
    const QSignalBlocker silent(&memo_);
    // The bytes come in as the whole text put back by one setPlainText would: nothing to undo,
    // and no history kept from before.
    QTextDocument& document = *memo_.document();
    const bool undo = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    blocks.Append(document, bytes);
    document.setUndoRedoEnabled(undo);
}

void MemoFill::Abandon() {
    if (!Running()) {
        return;
    }
    done_ = {};
    Stop();
}

void MemoFill::NextSlice() {
    QElapsedTimer clock;
    clock.start();
    const std::size_t end = SliceEnd(bytes_, filled_, sliceBytes_);
    {
        const QSignalBlocker silent(&memo_);
        if (filled_ == 0) {
            // Also puts the area's cursor at the start, where it stays as the rest goes in.
            memo_.setPlainText(QString());
        }
        blocks_.Append(*memo_.document(), bytes_.substr(filled_, end - filled_));
    }
    const std::size_t size = end - filled_;
    filled_ = end;
    const qint64 spent = std::max<qint64>(clock.nsecsElapsed(), 1);
    const double scale =
        std::min(kLargestGrowth, static_cast<double>(kSliceBudgetNs) / static_cast<double>(spent));
    sliceBytes_ = std::clamp(static_cast<std::size_t>(static_cast<double>(size) * scale),
                             kSmallestSlice, kLargestSlice);
    emit progressed(static_cast<qint64>(filled_), static_cast<qint64>(bytes_.size()));
    if (filled_ < bytes_.size()) {
        return;
    }
    std::function<void()> done = std::exchange(done_, {});
    Stop();
    ShowCutLines(blocks_.CutLines());
    done();
}

void MemoFill::ShowCutLines(bool cut) {
    if (cut != cutLines_) {
        cutLines_ = cut;
        emit cutLinesShown(cut);
    }
}

void MemoFill::Stop() {
    timer_.stop();
    bytes_ = {};
    memo_.setReadOnly(wasReadOnly_);
    memo_.document()->setUndoRedoEnabled(hadUndo_);
}

}  // namespace quenbrook::ui
