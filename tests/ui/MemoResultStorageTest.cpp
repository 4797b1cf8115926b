/*
 * Checks that MemoResultStorage keeps a result's bytes in a QPlainTextEdit and gives them back.
 * Every byte but CR and LF reads back unchanged, and any lone CR, lone LF or CR LF reads as CR LF.
 * Each byte shows as its own Latin-1 character, and anything beyond Latin-1 reads as one '?'.
 * Setting text emits no textChanged, while typing does. Each case is also run through
 * BytesFromText on text built from the same bytes, so the widget and the plain conversion must
 * agree.
 */
#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTest>

#include <cstdint>
#include <string>
#include <vector>

#include "SchedulerFreeClock.h"
#include "TextFromBytes.h"
#include "TimeBounds.h"
#include "adapters/MemoResultStorage.h"
#include "memo/TextBytes.h"

namespace quenbrook::ui {
namespace {

// Every byte that is not a line break, once each.
std::string PlainBytes() {
    std::string bytes;
    // Starting at 1 leaves NUL out too, so this holds 253 bytes.
    for (int code = 1; code <= 255; ++code) {
        if (code != '\r' && code != '\n') {
            bytes += static_cast<char>(code);
        }
    }
    return bytes;
}

struct MemoCase {
    std::string name;
    std::string bytes;
    std::string readBack;
};

std::vector<MemoCase> MemoCases() {
    const std::string all = PlainBytes();
    // In "mixed", "\n\r" and "\r\r\n" each give two breaks: the CR before a CR LF is a lone CR of
    // its own.
    return {
        {"all bytes", all, all},
        {"cr lf", all + "\r\n" + all + "\r\n", all + "\r\n" + all + "\r\n"},
        {"lone lf", all + "\n" + all, all + "\r\n" + all},
        {"lone cr", all + "\r" + all + "\r", all + "\r\n" + all + "\r\n"},
        {"mixed", "a\r\nb\nc\rd\n\re\r\r\nf", "a\r\nb\r\nc\r\nd\r\n\r\ne\r\n\r\nf"},
        {"breaks only", "\r\n\r\n", "\r\n\r\n"},
        {"break first", "\nx", "\r\nx"},
        {"empty", "", ""},
    };
}

TEST(MemoResultStorageTest, ReadsBackEveryByteWithCrLfBreaks) {
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    for (const MemoCase& c : MemoCases()) {
        SCOPED_TRACE(c.name);
        // One storage serves every case, so each SetText must replace what the case before left;
        // "empty" reading back "" shows nothing is kept.
        storage.SetText(c.bytes);
        EXPECT_EQ(storage.Text(), c.readBack);
        EXPECT_EQ(BytesFromText(test::TextFromBytes(c.bytes)), c.readBack);
    }
}

TEST(MemoResultStorageTest, ShowsEachByteAsItsOwnCharacter) {
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    // CR LF becomes the one block separator U+2029, hence two blocks below.
    storage.SetText("\xA0\xE9\xFF|a\r\nb");
    // What the user sees, not only what is read back: U+00A0 stays a no-break space.
    EXPECT_EQ(memo.document()->toRawText(), QString::fromUtf8("\u00A0\u00E9\u00FF|a\u2029b"));
    EXPECT_EQ(memo.document()->blockCount(), 2);
}

TEST(MemoResultStorageTest, SettingTextIsSilentButTypingIsNot) {
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    QSignalSpy changed(&memo, &QPlainTextEdit::textChanged);
    storage.SetText("answer\r\n");
    storage.SetText("");
    // Clearing to empty counts as setting too and stays silent.
    EXPECT_EQ(changed.count(), 0);
    QTest::keyClicks(&memo, "x");
    EXPECT_EQ(changed.count(), 1);
}

TEST(MemoResultStorageTest, TypedLineBreaksReadAsCrLf) {
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    QTest::keyClicks(&memo, "ab");
    QTest::keyClick(&memo, Qt::Key_Return);
    QTest::keyClicks(&memo, "cd");
    // Shift+Return and keypad Enter must each read back as one CR LF, the same as Return.
    QTest::keyClick(&memo, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(&memo, "ef");
    QTest::keyClick(&memo, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(storage.Text(), "ab\r\ncd\r\nef\r\n");
}

TEST(MemoResultStorageTest, CharactersBeyondLatin1ReadAsOneQuestionMarkEach) {
    struct Case {
        const char* name;
        QString text;
        std::string bytes;
    };
    // A character outside the basic plane is two QChars, yet reads as one '?', as a lone surrogate
    // does.
    const Case cases[] = {
        {"euro", QString::fromUtf8("1\u20AC2"), "1?2"},
        {"outside the basic plane", QString::fromUtf8("a\U0001F600b"), "a?b"},
        {"lone surrogate", QString(QChar(0xD800)) + QLatin1Char('z'), "?z"},
        {"last of latin-1", QString(QChar(0xFF)) + QChar(0x100), "\xFF?"},
        {"separators", QString::fromUtf8("a\u2028b\u2029c"), "a\r\nb\r\nc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BytesFromText(c.text), c.bytes);
    }
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    // Text inserted through the widget, not SetText, is read the same way.
    memo.insertPlainText(QString::fromUtf8("x\u20ACy"));
    EXPECT_EQ(storage.Text(), "x?y");
}

TEST(MemoResultStorageTest, SixteenMebibytesGoInAndOutQuickly) {
    std::string big;
    const std::string line = PlainBytes() + "\r\n";
    while (big.size() < (16u << 20)) {
        big += line;
    }
    QPlainTextEdit memo;
    MemoResultStorage storage(memo);
    // Only Text() is timed, since the clock starts after SetText.
    storage.SetText(big);
    // On the thread's own clock, so that other processes' share of a loaded machine is left out.
    const quenbrook::test::SchedulerFreeClock clock;
    const std::string back = storage.Text();
    const std::int64_t elapsed = clock.ElapsedMs();
    EXPECT_TRUE(back == big);
    // Plain build only: several times what the plain build takes (0.4 s on a loaded machine),
    // which a per-character QString append would still miss; ThreadSanitizer took 2.2 s.
    if (!quenbrook::test::kInstrumentedBuild) {
        EXPECT_LT(elapsed, 2000);
    }
}

}  // namespace
}  // namespace quenbrook::ui
