#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QTest>

#include <string>
#include <vector>

#include "platform/MemoFill.h"
#include "platform/MemoResultStorage.h"

namespace quenbrook::ui {
namespace {

// A slice ends after a line break, never inside a line: a line cut over several slices is laid
// out again whole by each of them, which for one long line grows with the square of its length.
TEST(MemoFillTest, SlicesEndOnlyAtLineBreaksHoweverLongTheLine) {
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
    for (const qint64 end : ends) {
        EXPECT_TRUE(end == static_cast<qint64>(bytes.size()) ||
                    bytes[static_cast<std::size_t>(end) - 1] == '\n')
            << "a slice ended inside a line, at " << end;
    }
    EXPECT_EQ(MemoResultStorage(memo).Text(), bytes);
}

}  // namespace
}  // namespace quenbrook::ui
