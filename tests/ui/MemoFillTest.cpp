#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include <string>
#include <vector>

#include "adapters/MemoResultStorage.h"
#include "memo/MemoBlocks.h"
#include "memo/MemoFill.h"

namespace quenbrook::ui {
namespace {

// A slice ends after a line break, or inside a long line only where the area cuts it into
// blocks: a block cut over several slices is laid out again whole by each of them, which for one
// long block grows with the square of its length.
TEST(MemoFillTest, SlicesEndOnlyAtLineBreaksOrWhereALongLineIsCut) {
    const std::string shortLines = "Domain Name: EXAMPLE.TEST\r\nStatus: ok\r\n";
    std::string bytes = shortLines + std::string(300 * 1024, 'x') + "\r\n";
    while (bytes.size() < 600 * 1024) {
        bytes += shortLines;
    }
    bytes += "last line, no break";
    QPlainTextEdit memo;
    MemoFill fill(memo);
    std::vector<qint64> ends;
    QObject::connect(&fill, &MemoFill::progressed,
                     [&ends](qint64 filled, qint64 /*total*/) { ends.push_back(filled); });
    bool done = false;
    fill.Start(bytes, [&done] { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&done] { return done; }, 20000));

    ASSERT_GT(ends.size(), 2u);
    EXPECT_EQ(ends.back(), static_cast<qint64>(bytes.size()));
    const std::size_t longLine = shortLines.size();
    for (const qint64 end : ends) {
        const auto at = static_cast<std::size_t>(end);
        // The long line is a whole number of parts, so its end is where its last part's cut
        // falls: a slice may end there, before the line's break.
        const bool atCut = at > longLine && at <= longLine + 300 * 1024 &&
                           (at - longLine) % MemoBlocks::kLongestPart == 0;
        EXPECT_TRUE(at == bytes.size() || bytes[at - 1] == '\n' || atCut)
            << "a slice ended inside a block, at " << end;
    }
    EXPECT_EQ(MemoResultStorage(memo).Text(), bytes);
}

}  // namespace
}  // namespace quenbrook::ui
