#include <gtest/gtest.h>

#include <QEventLoop>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>

#include <time.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackWhoisServer.h"
#include "MainWindowFixture.h"
#include "MakerInfo.h"
#include "RepeatedBytes.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TimeBounds.h"
#include "adapters/QtSaveDialog.h"
#include "memo/MemoBlocks.h"
#include "result/ResultSaver.h"
#include "result/ResultText.h"
#include "whois/WhoisSettings.h"

namespace quenbrook::test {
namespace {

using quenbrook::ui::MemoBlocks;

constexpr std::size_t kChosenServerCap = WhoisSettings{}.answerLimit;
constexpr std::size_t kRegistryCap = std::size_t{4} * 1024 * 1024;
// The chosen server's cap in the plain build. The sanitizer builds take an eighth of it: still
// far past the size where short lines share blocks and with lines cut in parts, so every path
// runs, but within a window test's time under ThreadSanitizer, which fills 64 MiB in minutes.
constexpr std::size_t kLargeShape = kChosenServerCap / (kInstrumentedBuild ? 8 : 1);

struct Shape {
    std::string name;
    std::function<std::string()> answer;
    // Whether a line is longer than a block may be.
    bool cut;
};

// The answers a server can send at the caps: the line without blanks, the lines that are only
// a break, and their mixture with ordinary lines and long ones. Made one at a time, as each is
// tens of megabytes.
std::vector<Shape> Shapes() {
    const std::string mixed = "\n\r\r\nx\nDomain Name: EXAMPLE.TEST\r" + std::string(9000, 'y') +
                              "\n\n" + std::string(3000, 'z');
    return {
        {"one_line_registry_cap", [] { return Repeated("abcdefghij", kRegistryCap); }, true},
        {"one_line", [] { return Repeated("abcdefghij", kLargeShape); }, true},
        {"bare_lf", [] { return std::string(kLargeShape, '\n'); }, false},
        {"bare_cr", [] { return std::string(kLargeShape, '\r'); }, false},
        {"cr_lf", [] { return Repeated("\r\n", kLargeShape); }, false},
        {"lf_cr", [] { return Repeated("\n\r", kLargeShape); }, false},
        {"mixture", [mixed] { return Repeated(mixed, kLargeShape); }, true},
    };
}

// The window thread's own processor time: on a loaded machine the wall clock also counts the
// turns the scheduler gives to other processes, which no program can bound.
qint64 WindowThreadMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

class AnswerShapesTest : public MainWindowFixture, public ::testing::WithParamInterface<Shape> {};

// Each shape goes into Memo1 while the window keeps its timers, in blocks that no layout and no
// count of blocks can make costly: none longer than a cut part and the lines grouped before it,
// and at most 128 Ki of them beside the parts of cut lines. The text read back is the answer
// with CR LF breaks, byte for byte, and the note beside the buttons says when a line was cut.
TEST_P(AnswerShapesTest, GoesInAtItsCapWhileTheWindowAnswers) {
    const Shape& shape = GetParam();
    std::string expected;
    std::optional<LoopbackWhoisServer> server;
    {
        const std::string answer = shape.answer();
        expected = NormaliseLineBreaks(answer);
        server.emplace(Behaviour::Answer(answer));
    }
    Open(server->Port());
    ChooseLoopbackServer();

    qint64 lastTick = WindowThreadMs();
    qint64 largestGap = 0;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = WindowThreadMs();
        largestGap = std::max(largestGap, now - lastTick);
        lastTick = now;
    });
    timer.start(1);
    ClickLookup();
    // The largest answers take seconds to go in; a loaded machine takes longer.
    ASSERT_TRUE(Driver().WaitUntilIdle(100'000));
    timer.stop();

    EXPECT_TRUE(MemoBytes() == expected) << "the text read back differs from the answer";
    const QTextDocument& document = *Memo().document();
    int longestBlock = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        longestBlock = std::max(longestBlock, block.length());
    }
    // A part of a cut line after the lines grouped before it, and the block's break.
    const std::size_t mostGrouped = expected.size() / (128 * 1024);
    EXPECT_LE(static_cast<std::size_t>(longestBlock), MemoBlocks::kLongestPart + mostGrouped + 1);
    EXPECT_LE(static_cast<std::size_t>(document.blockCount()),
              128u * 1024 + expected.size() / MemoBlocks::kLongestPart + 1);
    EXPECT_EQ(Find<QWidget>("CutNote").isVisible(), shape.cut);
    // The note takes the busy strip's place: the next lookup hides it as the strip shows.
    ClickLookup();
    EXPECT_TRUE(Strip().isVisible());
    EXPECT_FALSE(Find<QWidget>("CutNote").isVisible());
    ASSERT_TRUE(Driver().WaitUntilIdle(100'000));
    // Ten times the 50 ms a window may stop: the freeze this guards against took seconds at a
    // quarter of a megabyte and minutes at four.
    if (!kInstrumentedBuild) {
        EXPECT_LT(largestGap, 500);
    }
}

INSTANTIATE_TEST_SUITE_P(Caps, AnswerShapesTest, ::testing::ValuesIn(Shapes()),
                         [](const ::testing::TestParamInfo<Shape>& shape) {
                             return shape.param.name;
                         });

struct SaveCase {
    std::string name;
    std::function<std::string()> answer;
    // What each press appends.
    std::string stamp;
};

// The sanitizer builds, which leave the clock unchecked, save an eighth of the cap: still
// grouped lines and cut ones, within a window test's time under ThreadSanitizer.
constexpr std::size_t kSavedAnswer = kInstrumentedBuild ? kChosenServerCap / 8 : kChosenServerCap;

std::vector<SaveCase> SaveCases() {
    const std::string footer = std::string(kSaveFooterLine) + "\r\n" + kMakerHost;
    return {
        {"bare_lf", [] { return std::string(kSavedAnswer, '\n'); }, footer + "\r\n"},
        {"one_line", [] { return Repeated("abcdefghij", kSavedAnswer); }, "\r\n" + footer},
    };
}

class AnswerSaveTest : public MainWindowFixture, public ::testing::WithParamInterface<SaveCase> {};

// A save at the cap appends its footer where the text ends: putting the whole text back for each
// footer line stopped the window for seconds. What is left of the press is reading the text
// before the dialog shows and writing the file after it. Two presses leave the footer twice, in
// the area and in the second file, byte for byte; one answer ends with a break, the other in
// the middle of a cut line.
TEST_P(AnswerSaveTest, SavesAtTheCapWhileTheWindowAnswers) {
    const SaveCase& c = GetParam();
    std::string expected;
    std::optional<LoopbackWhoisServer> server;
    {
        const std::string answer = c.answer();
        expected = NormaliseLineBreaks(answer);
        server.emplace(Behaviour::Answer(answer));
    }
    Open(server->Port());
    ChooseLoopbackServer();
    ClickLookup();
    ASSERT_TRUE(Driver().WaitUntilIdle(100'000));
    const qint64 readFrom = WindowThreadMs();
    EXPECT_TRUE(MemoBytes() == expected) << "the area differs from the answer";
    const qint64 read = WindowThreadMs() - readFrom;
    const TempDir folder;
    qint64 beforeDialog = 0;
    qint64 afterDialog = 0;
    for (const char* name : {"first.txt", "second.txt"}) {
        const std::string path = folder.File(name);
        qint64 shown = 0;
        ui::QtSaveDialog::SetNextAnswerForTesting([&](QFileDialog&) -> std::optional<QString> {
            shown = WindowThreadMs();
            return QString::fromStdString(path);
        });
        const qint64 pressed = WindowThreadMs();
        Click("SaveBtn");
        const qint64 written = WindowThreadMs();
        ASSERT_NE(shown, 0) << "the dialog did not show";
        beforeDialog = std::max(beforeDialog, shown - pressed);
        afterDialog = std::max(afterDialog, written - shown);
        expected += c.stamp;
    }
    EXPECT_TRUE(MemoBytes() == expected) << "the area differs from the answer and footers";
    const std::optional<std::string> saved = ReadFile(folder.File("second.txt"));
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(*saved == expected) << "the file differs from the answer and footers";
    // Before its dialog a press reads the whole text once, for the file: timed above on its own
    // and allowed twice over, as on a loaded machine its pace follows the memory's. Beyond that,
    // ten times the 50 ms a window may stop: putting the whole text back for each footer line
    // took seconds more. Writing the file is not bounded.
    if (!kInstrumentedBuild) {
        EXPECT_LT(beforeDialog, 2 * read + 500);
    }
    std::cout << c.name << ": reading the text " << read << " ms; a press, before its dialog "
              << beforeDialog << " ms, after it " << afterDialog
              << " ms of the window thread's time\n";
}

INSTANTIATE_TEST_SUITE_P(Caps, AnswerSaveTest, ::testing::ValuesIn(SaveCases()),
                         [](const ::testing::TestParamInfo<SaveCase>& c) { return c.param.name; });

}  // namespace
}  // namespace quenbrook::test
