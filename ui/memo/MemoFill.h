#pragma once

#include <QObject>
#include <QTimer>

#include <cstddef>
#include <functional>
#include <string_view>

#include "memo/MemoBlocks.h"

class QPlainTextEdit;

namespace quenbrook::ui {

// Puts a text into a plain-text area a slice at a time, each slice on its own turn of the event
// loop, so that the window keeps painting and taking input however long the text is. A slice
// is sized from the time the last one took. The area is read-only until the last slice is in:
// typing into a half-shown answer would be lost when the rest arrives.
class MemoFill : public QObject {
    Q_OBJECT

public:
    explicit MemoFill(QPlainTextEdit& memo);

    // `bytes` hold normalised breaks, one byte a character, and must stay valid until `done`
    // has run or the fill is abandoned. The area's own change signal stays silent.
    void Start(std::string_view bytes, std::function<void()> done);
    // Puts `bytes` in at once, abandoning a fill in progress; silent as Start.
    void Put(std::string_view bytes);
    // Puts `bytes` after what the area holds, under the same rules, abandoning a fill in
    // progress; silent as Start.
    void Append(std::string_view bytes);
    // Stops the fill in progress without running its `done`; the area keeps what went in.
    void Abandon();
    bool Running() const { return static_cast<bool>(done_); }

signals:
    void progressed(qint64 filled, qint64 total);
    // Whether the text now in the area shows lines cut into parts (MemoBlocks), once each time
    // that turns: when a new text starts going in, and when one is all in.
    void cutLinesShown(bool cut);

private:
    void NextSlice();
    void Stop();
    void ShowCutLines(bool cut);
    // Appends at once what `blocks` lay out, outside any fill.
    void AppendAtOnce(MemoBlocks& blocks, std::string_view bytes);

    QPlainTextEdit& memo_;
    QTimer timer_;
    std::string_view bytes_;
    std::size_t filled_ = 0;
    std::size_t sliceBytes_ = 0;
    MemoBlocks blocks_{0};
    std::function<void()> done_;
    bool wasReadOnly_ = false;
    bool hadUndo_ = true;
    bool cutLines_ = false;
};

}  // namespace quenbrook::ui
