/*
 * Tests NormaliseLineBreaks and ResultText. Normalising turns LF, lone CR and CR LF each into CR
 * LF, so LF CR becomes two breaks. ResultText shows a normalised answer up to its first NUL in a
 * storage, and raises its change handler only when the comparison finds a difference. AppendLine
 * places a CR LF by how the text ends, and Clear raises no event. With sliced storage, a replace
 * fills over several steps: reads give the text before until the fill completes, and changes
 * meanwhile apply to that text.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "FakeInMemoryStorage.h"
#include "FakeSlicedStorage.h"
#include "result/ResultText.h"

namespace quenbrook {
namespace {

using namespace std::string_literals;

// A result text in memory that counts its change events.
struct CountingResult {
    // Declared before text, which is built from it. The handler captures this and counts every
    // change event raised.
    test::FakeInMemoryStorage storage;
    int changes = 0;
    ResultText text{storage, [this] { ++changes; }};
};

struct BreakCase {
    std::string name;
    std::string answer;
    std::string shown;
};

// Answers as servers send them and the text each should leave, starting from an empty text.
const BreakCase kBreakCases[] = {
    {"lf", "a\nb\n", "a\r\nb\r\n"},
    {"lone cr", "a\rb\r", "a\r\nb\r\n"},
    {"cr lf kept", "a\r\nb\r\n", "a\r\nb\r\n"},
    {"lf cr is two breaks", "a\n\rb", "a\r\n\r\nb"},
    {"cr cr lf", "a\r\r\nb", "a\r\n\r\nb"},
    {"lf lf", "a\n\nb", "a\r\n\r\nb"},
    {"mixed", "1\n2\r3\r\n4\n\r5", "1\r\n2\r\n3\r\n4\r\n\r\n5"},
    {"no final break", "only line", "only line"},
    {"break first", "\nx", "\r\nx"},
    {"trailing cr", "x\r", "x\r\n"},
    {"breaks only", "\r\n\n\r\r", "\r\n\r\n\r\n\r\n"},
    {"nul in the middle", "before\nNUL\0after\n"s, "before\r\nNUL"},
    {"nul at the end", "line\n\0"s, "line\r\n"},
    {"nul first", "\0rest"s, ""},
    {"bytes above 127 kept", "\xe9t\xe9\n\xff", "\xe9t\xe9\r\n\xff"},
};

TEST(NormaliseLineBreaks, TurnsEveryBreakIntoCrLf) {
    // Each case starts from an empty text and compares the normalised answer up to its first NUL.
    for (const BreakCase& c : kBreakCases) {
        const std::string normalised = NormaliseLineBreaks(c.answer);
        // With no NUL, find gives npos and substr keeps the whole string.
        const std::size_t nul = normalised.find('\0');
        EXPECT_EQ(normalised.substr(0, nul), c.shown) << c.name;
    }
    EXPECT_EQ(NormaliseLineBreaks(""), "");
    // Normalising itself keeps NUL bytes; only ResultText cuts at them.
    EXPECT_EQ(NormaliseLineBreaks("a\0\nb"s), "a\0\r\nb"s) << "keeps NUL bytes";
}

TEST(NormaliseLineBreaks, HandlesBreaksAcrossALargeText) {
    std::string answer;
    std::string expected;
    for (int i = 0; i < 100'000; ++i) {
        const std::string line = "line " + std::to_string(i);
        const char* breaks[] = {"\n", "\r", "\r\n", "\n\r"};
        const std::string_view lineBreak = breaks[i % 4];
        answer += line;
        answer += lineBreak;
        expected += line + (lineBreak.size() == 2 && lineBreak[0] == '\n' ? "\r\n\r\n" : "\r\n");
    }
    EXPECT_EQ(NormaliseLineBreaks(answer), expected);
}

// Byte by byte, as the rule reads; the faster scan must agree with it.
std::string NormaliseByteByByte(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' || text[i] == '\n') {
            out += "\r\n";
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

TEST(NormaliseLineBreaks, AgreesWithAByteByByteReadingOnRandomTexts) {
    // The fixed seed makes each failing text come back on every run.
    std::mt19937 random(20240607);
    const char alphabet[] = {'\r', '\n', 'a', '\0', ' '};
    // Indices 0 to 4 cover the five bytes. CR, LF and NUL are drawn often, so short texts hold
    // many adjacent breaks.
    std::uniform_int_distribution<std::size_t> pick(0, sizeof alphabet - 1);
    std::uniform_int_distribution<std::size_t> length(0, 40);
    for (int round = 0; round < 5000; ++round) {
        std::string text(length(random), ' ');
        for (char& c : text) {
            c = alphabet[pick(random)];
        }
        // PrintToString shows the failing text with its control bytes visible.
        ASSERT_EQ(NormaliseLineBreaks(text), NormaliseByteByByte(text))
            << ::testing::PrintToString(text);
    }
}

TEST(ResultTextReplace, ShowsTheNormalisedAnswerUpToTheFirstNul) {
    for (const BreakCase& c : kBreakCases) {
        CountingResult result;
        result.text.Replace(c.answer);
        EXPECT_EQ(result.text.Text(), c.shown) << c.name;
        EXPECT_EQ(result.storage.Text(), c.shown) << c.name;
        // One event for every case, even "nul first", whose shown text stays empty: "\0rest"
        // differs from "" before the cut.
        EXPECT_EQ(result.changes, 1) << c.name;
    }
}

TEST(ResultTextReplace, ChangesNothingWhenTheNormalisedAnswerEqualsTheText) {
    struct Case {
        std::string name;
        std::string before;
        std::string answer;
        std::string after;
        int changes;
    };
    // "same after normalising" raises nothing, since "a\nb\r" normalises to "a\r\nb\r\n", the text
    // already there.
    const Case cases[] = {
        {"empty into empty", "", "", "", 0},
        {"same bytes", "a\r\nb", "a\r\nb", "a\r\nb", 0},
        {"same after normalising", "a\r\nb\r\n", "a\nb\r", "a\r\nb\r\n", 0},
        {"empty replaces text", "old", "", "", 1},
        {"different length", "a\r\n", "a", "a", 1},
        {"different byte", "a\r\nb", "a\nc", "a\r\nc", 1},
        // The cut at NUL comes after the comparison, so this counts as a change.
        {"nul answer cut to the text", "same", "same\0tail"s, "same", 1},
        {"nul at the end", "line\r\n", "line\n\0"s, "line\r\n", 1},
    };
    for (const Case& c : cases) {
        CountingResult result;
        result.storage.SetText(c.before);
        result.text.Replace(c.answer);
        EXPECT_EQ(result.text.Text(), c.after) << c.name;
        EXPECT_EQ(result.changes, c.changes) << c.name;
    }
}

// The same answer, raw or already in CR LF form, raises no second event; only the shorter answer
// changes the text.
TEST(ResultTextReplace, SecondIdenticalReplaceIsSilent) {
    CountingResult result;
    result.text.Replace("x\ny\n");
    result.text.Replace("x\ny\n");
    result.text.Replace("x\r\ny\r\n");
    EXPECT_EQ(result.text.Text(), "x\r\ny\r\n");
    EXPECT_EQ(result.changes, 1);
    result.text.Replace("x\n");
    EXPECT_EQ(result.text.Text(), "x\r\n");
    EXPECT_EQ(result.changes, 2);
}

TEST(ResultTextAppendLine, StartsANewLineOnlyWhenTheTextDoesNotEndWithOne) {
    struct Case {
        std::string name;
        std::string before;
        std::string line;
        std::string after;
    };
    // Only CR LF counts as a line end. Text ending in CR LF, or empty text, gets the line plus CR
    // LF. Any other ending, including lone LF, lone CR or LF CR, gets a CR LF before the line and
    // none after. Each append raises one event, an empty line included.
    const Case cases[] = {
        {"empty text", "", "Footer", "Footer\r\n"},
        {"ends with cr lf", "answer\r\n", "Footer", "answer\r\nFooter\r\n"},
        {"ends without break", "answer", "Footer", "answer\r\nFooter"},
        {"ends with lone lf", "answer\n", "Footer", "answer\n\r\nFooter"},
        {"ends with lone cr", "answer\r", "Footer", "answer\r\r\nFooter"},
        {"ends with lf cr", "answer\n\r", "Footer", "answer\n\r\r\nFooter"},
        {"empty line", "answer\r\n", "", "answer\r\n\r\n"},
        {"empty line after text", "answer", "", "answer\r\n"},
    };
    for (const Case& c : cases) {
        CountingResult result;
        result.storage.SetText(c.before);
        result.text.AppendLine(c.line);
        EXPECT_EQ(result.text.Text(), c.after) << c.name;
        EXPECT_EQ(result.changes, 1) << c.name;
    }
}

TEST(ResultTextAppendLine, RepeatedAppendsFollowTheTextsEnding) {
    CountingResult result;
    result.text.AppendLine("one");
    result.text.AppendLine("two");
    EXPECT_EQ(result.text.Text(), "one\r\ntwo\r\n");
    // Set on the storage directly, so it raises no event; the 4 counted are the four appends.
    result.storage.SetText("typed");
    result.text.AppendLine("three");
    result.text.AppendLine("four");
    // Once the text lacks a final break, every further line opens with one instead.
    EXPECT_EQ(result.text.Text(), "typed\r\nthree\r\nfour");
    EXPECT_EQ(result.changes, 4);
}

TEST(ResultTextClear, EmptiesTheTextWithoutAnEvent) {
    CountingResult result;
    result.text.Replace("answer\n");
    // Clear raises no event, so only the Replace above is counted.
    result.text.Clear();
    EXPECT_EQ(result.text.Text(), "");
    result.text.Clear();
    EXPECT_EQ(result.text.Text(), "");
    EXPECT_EQ(result.changes, 1);
}

TEST(ResultText, WorksWithoutAChangeHandler) {
    test::FakeInMemoryStorage storage;
    // An empty handler is accepted, and edits still reach the storage.
    ResultText text(storage, {});
    text.Replace("a\nb");
    text.AppendLine("c");
    EXPECT_EQ(storage.Text(), "a\r\nb\r\nc");
}

// ---- A replace that takes several turns of the event loop to go in --------------------------

struct SlicedResult {
    // The same order as CountingResult: the storage is built before the text that uses it.
    test::FakeSlicedStorage storage;
    int changes = 0;
    ResultText text{storage, [this] { ++changes; }};
};

TEST(ResultTextFill, ReadsAsBeforeUntilCompleteThenRaisesOneEvent) {
    SlicedResult result;
    result.storage.SetText("typed");
    // The NUL cuts off "cut"; the fill runs until FinishFill.
    result.text.Replace("line one\nline two\n\0cut"s);
    ASSERT_TRUE(result.storage.Filling());
    EXPECT_TRUE(result.text.Filling());
    // While filling, the text reads as before and no event is raised.
    EXPECT_EQ(result.text.Text(), "typed");
    EXPECT_EQ(result.changes, 0);

    result.storage.FinishFill();
    EXPECT_FALSE(result.text.Filling());
    EXPECT_EQ(result.text.Text(), "line one\r\nline two\r\n");
    EXPECT_EQ(result.changes, 1);

    // The same answer again changes nothing and starts no fill.
    result.text.Replace("line one\r\nline two\r\n");
    // No fill is started, and no event is raised.
    EXPECT_EQ(result.storage.fills, 1);
    EXPECT_EQ(result.changes, 1);
}

// What a save or another lookup does meanwhile lands on the text before the answer, which goes
// on going in where it is, to replace it as an answer arriving later would.
TEST(ResultTextFill, ChangesMeanwhileApplyToTheTextBeforeAndTheAnswerGoesOn) {
    SlicedResult result;
    // The fill starts. The AppendLine below applies to the empty text before it, giving
    // "footer\r\n" and one event, while the storage holds the partial "answ".
    result.text.Replace("answer\n");
    result.text.AppendLine("footer");
    EXPECT_EQ(result.text.Text(), "footer\r\n");
    EXPECT_EQ(result.storage.Text(), "answ") << "the fill went on where it was";
    EXPECT_EQ(result.storage.fills, 1) << "the fill did not start over";
    EXPECT_EQ(result.changes, 1);

    // Clear also applies to the text before, raises no event and leaves the fill running.
    // Finishing it raises the second event.
    result.text.Clear();
    EXPECT_EQ(result.text.Text(), "");
    EXPECT_TRUE(result.text.Filling());
    result.storage.FinishFill();
    EXPECT_EQ(result.text.Text(), "answer\r\n");
    EXPECT_EQ(result.changes, 2);
}

TEST(ResultTextFill, AnAnswerThatTheTextMeanwhileBecameIsDropped) {
    SlicedResult result;
    // Appending "same" to the empty text before gives "same\r\n", which equals the normalised
    // answer. The fill is dropped, and the only event is the append's.
    result.text.Replace("same\n");
    result.text.AppendLine("same");
    EXPECT_FALSE(result.text.Filling());
    EXPECT_FALSE(result.storage.Filling());
    EXPECT_EQ(result.text.Text(), "same\r\n");
    EXPECT_EQ(result.changes, 1);
}

}  // namespace
}  // namespace quenbrook
