#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <string>
#include <vector>

#include "memo/MemoBlocks.h"
#include "result/ResultText.h"

namespace quenbrook::ui {
namespace {

constexpr std::size_t kPart = MemoBlocks::kLongestPart;

std::string Put(QTextDocument& document, const std::string& bytes, std::size_t pieces) {
    document.clear();
    MemoBlocks blocks(bytes.size());
    const std::size_t step = bytes.size() / pieces + 1;
    for (std::size_t from = 0; from < bytes.size(); from += step) {
        blocks.Append(document, std::string_view(bytes).substr(from, step));
    }
    return MemoBlocks::Read(document);
}

// Whatever the pieces, and wherever one ends (between a CR and its LF, inside a cut part), the
// text reads back as it went in, with CR LF breaks.
TEST(MemoBlocksTest, ReadsBackWhatWentInWhereverThePiecesEnd) {
    struct Case {
        const char* name;
        std::string bytes;
        int blocks;
    };
    const std::string big(8 * MemoBlocks::kGroupedFrom, '\n');
    const Case cases[] = {
        {"lines", "a\r\nb\nc\rd\n\re", 6},
        {"one long line", std::string(3 * kPart + 7, 'x'), 4},
        {"exactly one part", std::string(kPart, 'x') + "\r\n", 2},
        {"long between short", "a\r\n" + std::string(2 * kPart, 'y') + "\r\nb", 4},
        {"breaks only, small", std::string(1000, '\r'), 1001},
        {"breaks only, grouped", big, 0},
    };
    QTextDocument document;
    for (const Case& c : cases) {
        for (const std::size_t pieces : {1u, 2u, 7u, 64u}) {
            SCOPED_TRACE(std::string(c.name) + ", pieces " + std::to_string(pieces));
            EXPECT_TRUE(Put(document, c.bytes, pieces) == NormaliseLineBreaks(c.bytes));
            if (c.blocks > 0) {
                EXPECT_EQ(document.blockCount(), c.blocks);
            } else {
                // Eight breaks to a block here, and never more than 128 Ki blocks.
                EXPECT_LE(document.blockCount(), 128 * 1024 + 1);
                EXPECT_LE(document.blockCount(), static_cast<int>(big.size()) / 8);
            }
        }
    }
}

// Bytes appended to what the document holds read back as if they had come in with it, and a
// line they go on with is cut where it would have been; the end of the text reads alone as
// the whole text's end.
TEST(MemoBlocksTest, AppendsAsIfTheBytesHadComeInTheSameText) {
    struct Case {
        const char* name;
        std::string before;
        std::string appended;
    };
    const std::string big(8 * MemoBlocks::kGroupedFrom, '\n');
    const Case cases[] = {
        {"into empty", "", "line\r\n"},
        {"after a break", "a\r\nb\r\n", "line\r\n"},
        {"new line after an open one", "a\r\nb", "\r\nline"},
        {"going on with a cut line", std::string(2 * kPart + 100, 'x'), std::string(kPart, 'y')},
        {"going on with a line of exactly one part", std::string(kPart, 'x'), "y\r\n"},
        {"after a cut line's break", std::string(kPart + 1, 'x') + "\r\n", "line\r\n"},
        {"after grouped breaks", big, "line\r\n"},
        {"grouped after grouped", big, "\r\n" + big + "end"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTextDocument document;
        Put(document, c.before, 1);
        MemoBlocks::After(document, c.appended.size()).Append(document, c.appended);
        const std::string whole = NormaliseLineBreaks(c.before + c.appended);
        EXPECT_TRUE(MemoBlocks::Read(document) == whole);
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            ASSERT_LE(static_cast<std::size_t>(block.length()),
                      kPart + whole.size() / (128 * 1024) + 1);
        }
        if (whole.size() < MemoBlocks::kGroupedFrom) {
            QTextDocument together;
            Put(together, whole, 1);
            EXPECT_EQ(document.blockCount(), together.blockCount());
        }
        for (const std::size_t count : {0u, 1u, 2u, 3u, 6u, 5000u}) {
            EXPECT_EQ(MemoBlocks::Tail(document, count),
                      whole.substr(whole.size() - std::min(count, whole.size())))
                << count;
        }
    }
}

// A line break the user types into a cut line is a break of its own, wherever it goes; the parts
// on either side of it stay one line with their neighbours.
TEST(MemoBlocksTest, ALineBreakTypedIntoACutLineIsKept) {
    const std::string line = std::string(kPart, 'a') + std::string(kPart, 'b');
    for (const int at : {0, 10, static_cast<int>(kPart) + 1, static_cast<int>(kPart) + 10}) {
        SCOPED_TRACE(at);
        QPlainTextEdit memo;
        MemoBlocks blocks(line.size());
        blocks.Append(*memo.document(), line);
        ASSERT_TRUE(blocks.CutLines());
        QTextCursor cursor(memo.document());
        cursor.setPosition(at);
        memo.setTextCursor(cursor);
        QTest::keyClick(&memo, Qt::Key_Return);
        // The typed break sits at `at` in the line, past the cut's own block separator.
        const std::size_t offset = at > static_cast<int>(kPart) ? at - 1 : at;
        EXPECT_EQ(MemoBlocks::Read(*memo.document()),
                  line.substr(0, offset) + "\r\n" + line.substr(offset));
    }
}

}  // namespace
}  // namespace quenbrook::ui
