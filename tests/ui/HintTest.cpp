#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QEnterEvent>
#include <QEvent>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QToolTip>
#include <QWidget>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SchedulerFreeClock.h"
#include "TimeBounds.h"

#include "hint/FlatHint.h"
#include "hint/HintPlacement.h"
#include "hint/HintTiming.h"
#include "hint/HintWindow.h"

namespace quenbrook::ui {

void PrintTo(HintAction action, std::ostream* os) {
    constexpr const char* kNames[] = {"None", "Show", "Hide"};
    *os << kNames[static_cast<int>(action)];
}

namespace {

using std::chrono::milliseconds;

// Eight paragraphs of a few sentences each and a closing line, like the status guide.
QString LongGuideText() {
    QString text;
    for (int paragraph = 1; paragraph <= 8; ++paragraph) {
        text += QStringLiteral("STATUS-%1: ").arg(paragraph);
        for (int sentence = 0; sentence < 5; ++sentence) {
            text += QStringLiteral(
                "The registry keeps this status until the registrar asks it to "
                "change, and requests are rejected meanwhile. ");
        }
        text += QStringLiteral("\r\r");
    }
    return text + QStringLiteral("Click to view an image.");
}

// --- Timing -------------------------------------------------------------------------------

enum class Input { Over, Dismiss, Tick };

constexpr int kNowhere = -1;
constexpr int kA = 0;
constexpr int kB = 1;

struct TimingStep {
    int at;
    Input input;
    int target;  // for Over: kA, kB or kNowhere
    HintAction expected;
    std::optional<int> deadline;
};

struct TimingCase {
    std::string name;
    std::vector<TimingStep> steps;
    HintIntervals intervals = {};
};

class HintTimingTest : public ::testing::TestWithParam<TimingCase> {};

TEST_P(HintTimingTest, FollowsThePointer) {
    const int targets[2] = {};
    HintTiming timing(GetParam().intervals);
    for (const TimingStep& step : GetParam().steps) {
        SCOPED_TRACE("step at " + std::to_string(step.at));
        const milliseconds now(step.at);
        HintAction action = HintAction::None;
        switch (step.input) {
            case Input::Over:
                action = timing.PointerOver(
                    step.target == kNowhere ? nullptr : &targets[step.target], now);
                break;
            case Input::Dismiss:
                action = timing.Dismiss();
                break;
            case Input::Tick:
                action = timing.Tick(now);
                break;
        }
        EXPECT_EQ(action, step.expected);
        const auto deadline = timing.Deadline();
        ASSERT_EQ(deadline.has_value(), step.deadline.has_value());
        if (deadline) {
            EXPECT_EQ(deadline->count(), *step.deadline);
        }
    }
}

using enum Input;
using enum HintAction;

INSTANTIATE_TEST_SUITE_P(
    Cases, HintTimingTest,
    ::testing::Values(
        TimingCase{
            "FirstHintAfterFirstDelay",
            {{0, Over, kA, None, 500}, {499, Tick, 0, None, 500}, {500, Tick, 0, Show, 5500}}},
        TimingCase{"HiddenAfterHidePauseAndNotShownAgainOverTheSameControl",
                   {{0, Over, kA, None, 500},
                    {500, Tick, 0, Show, 5500},
                    {5499, Tick, 0, None, 5500},
                    {5500, Tick, 0, Hide, std::nullopt},
                    {6000, Over, kA, None, std::nullopt},
                    {9000, Tick, 0, None, std::nullopt}}},
        TimingCase{"HidePauseCountsFromALateShow",
                   {{0, Over, kA, None, 500}, {530, Tick, 0, Show, 5530}}},
        TimingCase{"NextControlWhileShownTakesTheShortDelay",
                   {{0, Over, kA, None, 500},
                    {500, Tick, 0, Show, 5500},
                    {1000, Over, kB, Hide, 1025},
                    {1025, Tick, 0, Show, 6025}}},
        TimingCase{
            "MovingOnBeforeTheFirstHintRestartsTheFirstDelay",
            {{0, Over, kA, None, 500}, {300, Over, kB, None, 800}, {800, Tick, 0, Show, 5800}}},
        TimingCase{"LeaveCancelsAPendingHint",
                   {{0, Over, kA, None, 500},
                    {200, Over, kNowhere, None, std::nullopt},
                    {500, Tick, 0, None, std::nullopt},
                    {600, Over, kB, None, 1100}}},
        TimingCase{"LeaveHidesAndTheNextControlWithinTheGraceTakesTheShortDelay",
                   {{0, Over, kA, None, 500},
                    {500, Tick, 0, Show, 5500},
                    {1000, Over, kNowhere, Hide, std::nullopt},
                    {1299, Over, kB, None, 1324}}},
        TimingCase{"AfterTheGraceTheFirstDelayAgain",
                   {{0, Over, kA, None, 500},
                    {500, Tick, 0, Show, 5500},
                    {1000, Over, kNowhere, Hide, std::nullopt},
                    {1300, Over, kB, None, 1800}}},
        TimingCase{"AfterAnExpiredHintTheFirstDelayAgain",
                   {{0, Over, kA, None, 500},
                    {500, Tick, 0, Show, 5500},
                    {5500, Tick, 0, Hide, std::nullopt},
                    {5510, Over, kB, None, 6010}}},
        TimingCase{"PressHidesUntilThePointerMovesToAnotherControl",
                   {{0, Over, kA, None, 500},
                    {500, Tick, 0, Show, 5500},
                    {700, Dismiss, 0, Hide, std::nullopt},
                    {800, Over, kA, None, std::nullopt},
                    {900, Over, kB, None, 1400}}},
        TimingCase{"PressCancelsAPendingHint",
                   {{0, Over, kA, None, 500},
                    {100, Dismiss, 0, None, std::nullopt},
                    {500, Tick, 0, None, std::nullopt}}},
        TimingCase{"PressAfterLeavingEndsTheGrace",
                   {{0, Over, kA, None, 500},
                    {500, Tick, 0, Show, 5500},
                    {1000, Over, kNowhere, Hide, std::nullopt},
                    {1010, Dismiss, 0, None, std::nullopt},
                    {1020, Over, kB, None, 1520}}},
        TimingCase{
            "IntervalsAreInjectable",
            {{0, Over, kA, None, 40},
             {40, Tick, 0, Show, 140},
             {50, Over, kB, Hide, 53},
             {53, Tick, 0, Show, 153},
             {60, Over, kNowhere, Hide, std::nullopt},
             {69, Over, kA, None, 72}},
            HintIntervals{milliseconds(40), milliseconds(3), milliseconds(100), milliseconds(10)}}),
    [](const auto& test) { return test.param.name; });

// --- Placement ----------------------------------------------------------------------------

struct PlacementCase {
    std::string name;
    QRect available;
    QPoint pointer;
    QSize size;
    HintSide stripSide;
    QPoint topLeft;
};

class HintPlacementTest : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(HintPlacementTest, BesideThePointerTowardsTheMiddle) {
    const PlacementCase& c = GetParam();
    const HintPlacement placement = PlaceHint(c.pointer, c.size, c.available);

    EXPECT_EQ(placement.stripSide, c.stripSide);
    EXPECT_EQ(placement.geometry.topLeft(), c.topLeft);
    EXPECT_EQ(placement.geometry.size(), c.size);
    EXPECT_EQ(placement.geometry.topLeft() + placement.pointer, c.pointer);
    if (c.size.width() <= c.available.width() && c.size.height() <= c.available.height()) {
        EXPECT_TRUE(c.available.contains(placement.geometry)) << "hint leaves the screen";
    }
}

const QRect kScreen(0, 0, 1000, 800);
const QRect kSecond(1000, 100, 800, 600);
const QSize kHint(200, 50);

INSTANTIATE_TEST_SUITE_P(
    Cases, HintPlacementTest,
    ::testing::Values(
        PlacementCase{"UpperLeft", kScreen, {100, 100}, kHint, HintSide::Left, {116, 92}},
        PlacementCase{"UpperRight", kScreen, {900, 100}, kHint, HintSide::Right, {696, 92}},
        PlacementCase{"LowerLeft", kScreen, {100, 700}, kHint, HintSide::Left, {116, 659}},
        PlacementCase{"LowerRight", kScreen, {900, 700}, kHint, HintSide::Right, {696, 659}},
        PlacementCase{
            "MiddleCountsAsRightAndLower", kScreen, {500, 400}, kHint, HintSide::Right, {296, 359}},
        PlacementCase{"ClampedAtTheTop", kScreen, {100, 3}, kHint, HintSide::Left, {116, 0}},
        PlacementCase{
            "ClampedAtTheBottom", kScreen, {900, 798}, kHint, HintSide::Right, {696, 750}},
        PlacementCase{
            "WideHintClampedAtTheRight", kScreen, {450, 100}, {700, 50}, HintSide::Left, {300, 92}},
        PlacementCase{
            "WideHintClampedAtTheLeft", kScreen, {550, 100}, {700, 50}, HintSide::Right, {0, 92}},
        PlacementCase{
            "TallerThanTheScreen", kScreen, {100, 700}, {200, 900}, HintSide::Left, {116, 0}},
        PlacementCase{
            "SecondScreenLowerLeft", kSecond, {1100, 650}, kHint, HintSide::Left, {1116, 609}},
        PlacementCase{
            "SecondScreenTop", kSecond, {1700, 103}, kHint, HintSide::Right, {1496, 100}}),
    [](const auto& test) { return test.param.name; });

// --- The window ---------------------------------------------------------------------------

struct BreakCase {
    std::string name;
    QString text;
    int lines;
};

class HintWindowBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(HintWindowBreakTest, EveryLineBreakStartsANewLine) {
    HintWindow window;
    window.SetText(GetParam().text);
    EXPECT_EQ(window.LineCount(), GetParam().lines);
    EXPECT_EQ(window.Text(), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HintWindowBreakTest,
    ::testing::Values(BreakCase{"OneLine", "Domain Name", 1}, BreakCase{"Cr", "one\rtwo", 2},
                      BreakCase{"Lf", "one\ntwo", 2}, BreakCase{"CrLfIsOneBreak", "one\r\ntwo", 2},
                      BreakCase{"TwoCrsLeaveAnEmptyLine", "one\r\rtwo", 3},
                      BreakCase{"TwoCrLfsLeaveAnEmptyLine", "one\r\n\r\ntwo", 3},
                      BreakCase{"LfCrIsTwoBreaks", "one\n\rtwo", 3},
                      BreakCase{"TrailingCrEndsWithAnEmptyLine", "one\r", 2}),
    [](const auto& test) { return test.param.name; });

TEST(HintWindowTest, LongTextWrapsWithinTheLargestWidth) {
    HintWindow window;
    const QString text = LongGuideText();
    window.SetText(text);

    EXPECT_LE(window.width(), HintWindow::kMaxWidth);
    // Wrapping fills the width rather than breaking early.
    EXPECT_GT(window.width(), HintWindow::kMaxWidth * 3 / 4);
    // Eight wrapped paragraphs, seven empty lines between them and the last one.
    EXPECT_GT(window.LineCount(), 8 * 2 + 8 + 1);

    HintWindow unbroken;
    unbroken.SetText(QString(text).replace(QChar('\r'), QChar(' ')));
    EXPECT_LE(unbroken.width(), HintWindow::kMaxWidth);
    EXPECT_GT(unbroken.LineCount(), 1);
    EXPECT_LT(unbroken.LineCount(), window.LineCount());

    HintWindow word;
    word.SetText(QString(400, QChar('W')));
    EXPECT_LE(word.width(), HintWindow::kMaxWidth) << "a word longer than a line still wraps";
    EXPECT_GT(word.LineCount(), 1);
}

TEST(HintWindowTest, ShortTextGivesASmallBox) {
    HintWindow window;
    window.SetText("Domain Name");
    EXPECT_EQ(window.LineCount(), 1);
    EXPECT_LT(window.width(), 200);
    EXPECT_GT(window.width(), HintWindow::kStripWidth + 2 * HintWindow::kBorderWidth);

    HintWindow twoLines;
    twoLines.SetText("Domain\rName");
    EXPECT_GT(twoLines.height(), window.height());
}

QRgb Rgb(const QColor& colour) {
    return colour.rgb();
}

TEST(HintWindowTest, PaintsBorderStripArrowAndTextArea) {
    for (const HintSide side : {HintSide::Left, HintSide::Right}) {
        SCOPED_TRACE(side == HintSide::Left ? "strip left" : "strip right");
        HintWindow window;
        window.SetText("Line one\r\rLine three of a hint");
        window.AimAt(side, QPoint(0, window.height() / 2));
        const QImage image = window.grab().toImage();
        ASSERT_EQ(image.size(), window.size());
        const int w = image.width();
        const int h = image.height();
        const int middle = h / 2;

        for (const QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1),
                                    QPoint(w - 1, h - 1), QPoint(w / 2, 0), QPoint(0, middle)}) {
            EXPECT_EQ(image.pixel(corner), Rgb(Qt::black))
                << "border at " << corner.x() << "," << corner.y();
        }
        // Strip columns, counted from the border on the strip's side.
        const auto stripX = [&](int column) {
            return side == HintSide::Left ? 1 + column : w - 2 - column;
        };
        for (const int column : {0, HintWindow::kStripWidth - 1}) {
            EXPECT_EQ(image.pixel(stripX(column), 1), Rgb(HintWindow::StripColour()))
                << "strip column " << column;
            EXPECT_EQ(image.pixel(stripX(column), middle), Rgb(HintWindow::StripColour()));
        }
        EXPECT_EQ(image.pixel(stripX(HintWindow::kStripWidth), 1), Rgb(Qt::white))
            << "strip wider than " << HintWindow::kStripWidth;
        // The arrow: a black tip at the pointer's height, widening away from the pointer.
        const QRect strip = window.StripRect();
        int blackInStrip = 0;
        int tipColumn = -1;
        for (int column = 0; column < HintWindow::kStripWidth; ++column) {
            if (image.pixel(stripX(column), middle) == Rgb(Qt::black)) {
                ++blackInStrip;
                if (tipColumn < 0) {
                    tipColumn = column;
                }
            }
        }
        EXPECT_GT(blackInStrip, 2);
        ASSERT_GE(tipColumn, 0);
        EXPECT_EQ(image.pixel(stripX(tipColumn), middle - 1), Rgb(HintWindow::StripColour()))
            << "tip is one pixel tall";
        EXPECT_EQ(image.pixel(stripX(tipColumn + 2), middle - 1), Rgb(Qt::black));
        EXPECT_EQ(strip.width(), HintWindow::kStripWidth);

        const QRect text = window.TextAreaRect();
        EXPECT_EQ(image.pixel(text.topLeft() + QPoint(1, 1)), Rgb(Qt::white));
        EXPECT_EQ(image.pixel(text.bottomRight() - QPoint(1, 1)), Rgb(Qt::white));
        int dark = 0;
        for (int y = text.top(); y <= text.bottom(); ++y) {
            for (int x = text.left(); x <= text.right(); ++x) {
                dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
            }
        }
        EXPECT_GT(dark, 20) << "no text drawn";
    }
}

TEST(HintWindowTest, ArrowFollowsThePointerWithinTheStrip) {
    HintWindow window;
    window.SetText(LongGuideText());
    const auto tipRow = [&](int pointerY) {
        window.AimAt(HintSide::Left, QPoint(-10, pointerY));
        const QImage image = window.grab().toImage();
        const QRect strip = window.StripRect();
        // The arrow's widest row is the one at the pointer's height.
        int widestRow = -1;
        int widest = 0;
        for (int y = strip.top(); y <= strip.bottom(); ++y) {
            int black = 0;
            for (int x = strip.left(); x <= strip.right(); ++x) {
                black += image.pixel(x, y) == Rgb(Qt::black) ? 1 : 0;
            }
            if (black > widest) {
                widest = black;
                widestRow = y;
            }
        }
        return widestRow;
    };
    EXPECT_EQ(tipRow(100), 100);
    EXPECT_EQ(tipRow(300), 300);
    const int nearTop = tipRow(-50);
    EXPECT_GT(nearTop, 0);
    EXPECT_LT(nearTop, 12);
    const int nearBottom = tipRow(window.height() + 50);
    EXPECT_LT(nearBottom, window.height() - 1);
    EXPECT_GT(nearBottom, window.height() - 12);
}

TEST(HintWindowTest, NeverTakesFocusOrInput) {
    HintWindow window;
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowType(), Qt::ToolTip);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowTransparentForInput));
    EXPECT_TRUE(window.testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(window.testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(window.focusPolicy(), Qt::NoFocus);
}

// --- The controller -----------------------------------------------------------------------

// Intervals long enough to tell apart under a loaded machine, short enough for a quick run. The
// bounds below hold in every build: the lower ones because a timer never fires early, the upper
// one because it leaves 115 ms for a 10 ms delay, on a clock that leaves out the time the
// scheduler gives to other processes.
const HintIntervals kTestIntervals{milliseconds(250), milliseconds(10), milliseconds(400),
                                   milliseconds(300)};
constexpr int kWaitLimitMs = 5000;

// A clock started each time the widget is shown, so that a pause that runs from the show is
// timed from it rather than from when a test got to see the widget.
class ShowClock : public QObject {
public:
    explicit ShowClock(const QWidget& widget) : widget_(widget) {
        QApplication::instance()->installEventFilter(this);
    }

    const QElapsedTimer& SinceShown() const { return clock_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &widget_ && event->type() == QEvent::Show) {
            clock_.start();
        }
        return false;
    }

private:
    const QWidget& widget_;
    QElapsedTimer clock_;
};

class FlatHintTest : public ::testing::Test {
protected:
    void SetUp() override {
        top_.setObjectName("top");
        top_.setGeometry(40, 40, 320, 220);
        first_ = MakeLabel("first", "Domain Name", QRect(10, 10, 80, 20));
        second_ = MakeLabel("second", "Whois servers", QRect(100, 10, 80, 20));
        plain_ = MakeLabel("plain", "", QRect(190, 10, 80, 20));
        memo_ = new QPlainTextEdit(&top_);
        memo_->setToolTip("Domain whois results");
        memo_->setGeometry(10, 60, 200, 100);
        top_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&top_));
        top_.activateWindow();
    }

    QLabel* MakeLabel(const char* name, const QString& hint, const QRect& geometry) {
        auto* label = new QLabel(name, &top_);
        label->setObjectName(name);
        label->setToolTip(hint);
        label->setGeometry(geometry);
        return label;
    }

    void Start(HintIntervals intervals = kTestIntervals) {
        hint_ = std::make_unique<FlatHint>(nullptr, intervals);
        // Qt drops a move to where the pointer already is, and an earlier test may have left
        // it on one of the controls: start from the bare window.
        QTest::mouseMove(&top_, QPoint(top_.width() - 5, top_.height() - 5));
    }

    // Waits until the hint is shown (or hidden), then reads the clock: its milliseconds, or -1
    // when that does not happen in time. The wall clock for a lower bound, which timers keep on
    // any machine; the scheduler-free one for an upper bound, which a loaded machine would
    // otherwise stretch.
    int MsUntil(bool shown, const QElapsedTimer& since) {
        return ReachedInTime(shown) ? static_cast<int>(since.elapsed()) : -1;
    }
    int MsUntil(bool shown, const test::SchedulerFreeClock& since) {
        return ReachedInTime(shown) ? static_cast<int>(since.ElapsedMs()) : -1;
    }
    int MsUntilShown(bool shown) { return MsUntil(shown, test::SchedulerFreeClock()); }

    static QPoint Centre(QWidget* widget) { return widget->rect().center(); }

    bool ReachedInTime(bool shown) {
        return QTest::qWaitFor([&] { return hint_->HintShown() == shown; }, kWaitLimitMs);
    }

    QWidget top_;
    QLabel* first_ = nullptr;
    QLabel* second_ = nullptr;
    QLabel* plain_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;
    std::unique_ptr<FlatHint> hint_;
};

TEST_F(FlatHintTest, ShowsTheToolTipAfterTheFirstDelayBesideThePointer) {
    Start();
    QElapsedTimer sinceMove;
    sinceMove.start();
    QTest::mouseMove(first_, Centre(first_));
    EXPECT_FALSE(hint_->HintShown());
    EXPECT_EQ(hint_->HintedWidget(), first_);

    const int shownAfter = MsUntil(true, sinceMove);
    ASSERT_GE(shownAfter, 0);
    EXPECT_GE(shownAfter, kTestIntervals.firstDelay.count() - 5);
    EXPECT_EQ(hint_->Window().Text(), "Domain Name");

    const QPoint pointer = first_->mapToGlobal(Centre(first_));
    const QRect shownAt = hint_->Window().geometry();
    EXPECT_EQ(hint_->Window().StripSide(), HintSide::Left);
    EXPECT_GT(shownAt.left(), pointer.x());
    EXPECT_LE(shownAt.top(), pointer.y());
    EXPECT_GT(shownAt.bottom(), pointer.y());
}

TEST_F(FlatHintTest, WidgetWithoutToolTipShowsNothing) {
    Start();
    QTest::mouseMove(plain_, Centre(plain_));
    EXPECT_EQ(hint_->HintedWidget(), nullptr);
    QTest::qWait(static_cast<int>(kTestIntervals.firstDelay.count()) * 2);
    EXPECT_FALSE(hint_->HintShown());
}

TEST_F(FlatHintTest, InnerPartsShowTheirHintedParentsHint) {
    Start();
    QTest::mouseMove(memo_->viewport(), Centre(memo_->viewport()));
    EXPECT_EQ(hint_->HintedWidget(), memo_);
    ASSERT_GE(MsUntilShown(true), 0);
    EXPECT_EQ(hint_->Window().Text(), "Domain whois results");
}

TEST_F(FlatHintTest, NextControlWhileShownTakesTheShortDelay) {
    Start();
    QTest::mouseMove(first_, Centre(first_));
    ASSERT_GE(MsUntilShown(true), 0);

    QTest::mouseMove(second_, Centre(second_));
    EXPECT_FALSE(hint_->HintShown()) << "the first hint goes at once";
    const int shownAfter = MsUntilShown(true);
    ASSERT_GE(shownAfter, 0);
    EXPECT_LT(shownAfter, kTestIntervals.firstDelay.count() / 2);
    EXPECT_EQ(hint_->Window().Text(), "Whois servers");
}

TEST_F(FlatHintTest, HiddenAfterTheHidePauseHoweverLongTheText) {
    first_->setToolTip(LongGuideText());
    Start();
    const ShowClock shown(hint_->Window());
    QTest::mouseMove(first_, Centre(first_));
    ASSERT_GE(MsUntilShown(true), 0);
    EXPECT_EQ(hint_->Window().Text(), LongGuideText());

    const int hiddenAfter = MsUntil(false, shown.SinceShown());
    ASSERT_GE(hiddenAfter, 0);
    // Counted from the show itself, however late the test got to see it. The pause runs from
    // just before the show, and the slack is for the laying out of the text between the two,
    // which a slowed build makes long.
    if (!test::kInstrumentedBuild) {
        EXPECT_GE(hiddenAfter, kTestIntervals.hidePause.count() - 30);
    }

    QTest::mouseMove(first_, Centre(first_) + QPoint(3, 0));
    QTest::qWait(static_cast<int>(kTestIntervals.firstDelay.count()) * 2);
    EXPECT_FALSE(hint_->HintShown()) << "comes back only over another control";
}

TEST_F(FlatHintTest, LeavingPressingTypingAndDeactivatingHide) {
    Start();
    const auto showFirst = [&] {
        QTest::mouseMove(plain_, Centre(plain_));
        QTest::mouseMove(first_, Centre(first_));
        return MsUntilShown(true) >= 0;
    };

    ASSERT_TRUE(showFirst());
    QTest::mouseMove(plain_, Centre(plain_));
    EXPECT_FALSE(hint_->HintShown()) << "leave";

    ASSERT_TRUE(showFirst());
    QTest::mousePress(first_, Qt::LeftButton, {}, Centre(first_));
    EXPECT_FALSE(hint_->HintShown()) << "press";
    QTest::mouseRelease(first_, Qt::LeftButton, {}, Centre(first_));

    ASSERT_TRUE(showFirst());
    QTest::keyClick(&top_, Qt::Key_A);
    EXPECT_FALSE(hint_->HintShown()) << "key";

    ASSERT_TRUE(showFirst());
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(&top_, &deactivate);
    EXPECT_FALSE(hint_->HintShown()) << "deactivate";
}

TEST_F(FlatHintTest, LeavingBeforeTheDelayShowsNothing) {
    Start();
    QTest::mouseMove(first_, Centre(first_));
    QTest::mouseMove(plain_, Centre(plain_));
    QTest::qWait(static_cast<int>(kTestIntervals.firstDelay.count()) * 2);
    EXPECT_FALSE(hint_->HintShown());
}

TEST_F(FlatHintTest, HintRemovedWhileWaitingShowsNothing) {
    Start();
    QTest::mouseMove(first_, Centre(first_));
    first_->setToolTip(QString());
    QTest::qWait(static_cast<int>(kTestIntervals.firstDelay.count()) * 2);
    EXPECT_FALSE(hint_->HintShown());
}

TEST_F(FlatHintTest, TakesThePointerFromTheEventsNotTheCursor) {
    Start();
    // Far into the screen's lower right, wherever the cursor itself is.
    const QRect screen = first_->screen()->availableGeometry();
    const QPointF pointer(screen.right() - 50, screen.bottom() - 50);
    QEnterEvent enter(Centre(first_), Centre(first_), pointer);
    QApplication::sendEvent(first_, &enter);
    ASSERT_GE(MsUntilShown(true), 0);

    const QRect shownAt = hint_->Window().geometry();
    EXPECT_EQ(hint_->Window().StripSide(), HintSide::Right);
    EXPECT_LT(shownAt.right(), pointer.x());
    EXPECT_GE(shownAt.bottom(), pointer.y());
    EXPECT_LT(shownAt.top(), pointer.y());
    EXPECT_TRUE(screen.contains(shownAt));
}

class ToolTipCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        count += event->type() == QEvent::ToolTip ? 1 : 0;
        return false;
    }
};

TEST_F(FlatHintTest, QtsOwnToolTipNeverShows) {
    const QPoint at = Centre(first_);
    const auto askForToolTip = [&](QWidget* widget) {
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        QApplication::processEvents();
    };

    // Without the controller Qt shows one, so the check below can tell.
    askForToolTip(first_);
    ASSERT_TRUE(QToolTip::isVisible());
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));

    Start();
    ToolTipCounter counter;
    plain_->installEventFilter(&counter);
    askForToolTip(first_);
    EXPECT_FALSE(QToolTip::isVisible());
    askForToolTip(plain_);
    EXPECT_EQ(counter.count, 0) << "swallowed for widgets without hints too";
}

}  // namespace
}  // namespace quenbrook::ui
