#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

class QTextDocument;

namespace quenbrook::ui {

// How a result text is laid out in the area's blocks, so that no text the lookups let in costs
// the window more time or memory than it can afford. Every block costs its own layout and about
// a hundred bytes: one block a line would take gigabytes for 64 MiB of line feeds, and one block
// for a line of millions of characters would take minutes to lay out. So, in a text of more than
// kGroupedFrom bytes, a line break that would end a short block stays inside it as a line
// separator (the block then holds several lines, drawn one under the other as before), and a
// line longer than kLongestPart characters is cut into blocks of that size that the reading
// back joins again. The text read back is the text put in, whatever the blocks.
class MemoBlocks {
public:
    static constexpr std::size_t kLongestPart = 4096;
    static constexpr std::size_t kGroupedFrom = 128 * 1024;

    // For a text of `bytes` bytes in all, to be appended to an empty document piece by piece.
    explicit MemoBlocks(std::size_t bytes);
    // For `bytes` more bytes to be appended to what `document` holds, going on with its last
    // block and line as if they had come in the same text.
    static MemoBlocks After(const QTextDocument& document, std::size_t bytes);

    // Appends the next piece of the text at the end of `document`. One character per byte;
    // CR LF, lone CR and lone LF each become one line break, also when a piece ends between
    // the CR and the LF.
    void Append(QTextDocument& document, std::string_view bytes);
    // Whether some line was too long for one block and was cut.
    bool CutLines() const { return cut_; }

    // The document's text with CR LF breaks, its cut lines joined again. A block the user made
    // by a line break of their own is a line of its own.
    static std::string Read(const QTextDocument& document);
    // The last `count` bytes of what Read gives, or all of them if fewer, from the last blocks
    // alone.
    static std::string Tail(const QTextDocument& document, std::size_t count);

private:
    std::size_t fewestPerBlock_;
    std::size_t blockChars_ = 0;
    std::size_t lineChars_ = 0;
    bool afterCr_ = false;
    bool cut_ = false;
};

}  // namespace quenbrook::ui
