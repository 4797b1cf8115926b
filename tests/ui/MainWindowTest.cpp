// The windows end to end: typed and clicked through Qt Test, with every lookup going to a
// loopback WHOIS server started by the test, and the file dialog, error box and browser
// answered through their test hooks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "FailureLines.h"
#include "LoopbackWhoisServer.h"
#include "MainWindowFixture.h"
#include "MakerInfo.h"
#include "SchedulerFreeClock.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "TimeBounds.h"
#include "Unit1.h"
#include "Unit2.h"
#include "UrlRecorder.h"
#include "Version.h"
#include "adapters/QtBackgroundRunner.h"
#include "adapters/QtSaveDialog.h"
#include "catalogue/ServerCatalogue.h"
#include "desktop/ErrorBox.h"
#include "desktop/Links.h"
#include "look/Fonts.h"
#include "lookup/Lookup.h"
#include "result/ResultSaver.h"
#include "result/ResultText.h"
#include "whois/WhoisSettings.h"
#include "widgets/BusyStrip.h"

// Lets failing comparisons of texts show the texts. Found by argument-dependent lookup, which
// for QString searches the global namespace.
static void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

using namespace std::chrono_literals;
using namespace std::string_literals;
using quenbrook::test::Behaviour;
using quenbrook::test::LoopbackWhoisServer;
using quenbrook::test::ReadFile;
using quenbrook::test::UrlRecorder;

constexpr const char* kTitle = quenbrook::kApplicationTitle;
constexpr int kWaitMs = quenbrook::test::kWindowWaitMs;

using quenbrook::test::kFailureLines;
// What a save appends after a text that ends in a line break: the footer line and then the maker's
// host, each closed by CRLF. After typed text with no final break, the footer's last line has no
// break (see the tests of typed text).
const std::string kFooter =
    std::string(quenbrook::kSaveFooterLine) + "\r\n" + quenbrook::kMakerHost + "\r\n";

class MainWindowTest : public quenbrook::test::MainWindowFixture {
protected:
    // Ctrl+A and Backspace empty the field first, so the given text replaces the window's default
    // domain instead of joining it; an empty text leaves the field empty.
    void TypeDomain(const QString& text) const {
        QTest::keyClick(&Domain(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&Domain(), Qt::Key_Backspace);
        QTest::keyClicks(&Domain(), text);
    }
};

// ---- How every run starts -------------------------------------------------------------------

TEST_F(MainWindowTest, StartsTheSameWayEveryRun) {
    TForm1& window = Open();
    // Both captions are declared with the window; the version they carry is the project's.
    EXPECT_EQ(window.windowTitle(), kTitle);
    EXPECT_EQ(Find<QLabel>("Label3").text(), QString::fromLatin1(quenbrook::kVersionCaption));
    // A minimum equal to the maximum keeps the window at its fixed 675 by 384.
    EXPECT_EQ(window.size(), QSize(675, 384));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.palette().color(QPalette::Window), window.palette().color(QPalette::Button));

    // Asserted rather than expected, so that the loop's indices never go past the 120 entries the
    // test compares.
    ASSERT_EQ(Servers().count(), 120);
    for (int i = 0; i < Servers().count(); ++i) {
        EXPECT_EQ(Servers().itemText(i).toLatin1().toStdString(),
                  quenbrook::WhoisServerEntries[static_cast<std::size_t>(i)]);
    }
    EXPECT_EQ(Servers().currentIndex(), 0);
    EXPECT_FALSE(Servers().isEditable());
    // The domain field starts filled, so a lookup can be pressed right away.
    EXPECT_FALSE(Domain().text().trimmed().isEmpty());
    EXPECT_TRUE(Memo().toPlainText().isEmpty());
    EXPECT_FALSE(Button("SaveBtn").isEnabled());
    EXPECT_TRUE(Strip().isHidden());
    EXPECT_EQ(Pages().currentWidget()->objectName(), "TabSheet1");
    EXPECT_EQ(Pages().tabText(0), "Domain Whois");
    EXPECT_EQ(Pages().tabText(1), "About Quenbrook");
    EXPECT_EQ(Pages().tabBar()->tabRect(0).height(), 19);
    EXPECT_EQ(Pages().tabBar()->focusPolicy(), Qt::NoFocus);

    // The window must be active before focusWidget reports the control that holds focus.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(QApplication::focusWidget(), &Domain());
}

TEST_F(MainWindowTest, TabKeyWalksTheLookupPageInOrder) {
    TForm1& window = Open();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Typing is what enables "Save Results"; a disabled button would be skipped by Tab.
    QTest::keyClicks(&Memo(), QStringLiteral("x"));  // makes "Save Results" reachable
    Domain().setFocus();
    QStringList visited{QApplication::focusWidget()->objectName()};
    // Eight presses walk the seven declared controls, then RdapBtn, and wrap back to hname.
    for (int step = 0; step < 8; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited.append(QApplication::focusWidget()->objectName());
    }
    // The declared seven, then the RDAP lookup, which comes after them.
    const QStringList expected = {"hname",     "DonainComboBox", "g_infoClick", "Memo1", "SaveBtn",
                                  "RzBitBtn2", "RzBitBtn3",      "RdapBtn",     "hname"};
    EXPECT_EQ(visited, expected);
    // The memo still holds only "x", so the Tab pressed while in it moved focus instead of
    // inserting a tab character.
    EXPECT_EQ(Memo().toPlainText(), "x");
}

TEST_F(MainWindowTest, ControlsSitWhereTheLayoutPutsThem) {
    Open();
    struct Place {
        const char* name;
        QRect rect;
    };
    const Place places[] = {
        {"RzPageControl1", {8, 8, 657, 353}}, {"Label1", {8, 370, 284, 13}},
        {"Image2", {600, 363, 17, 17}},       {"Label12", {624, 367, 38, 13}},
        {"Panel1", {8, 8, 633, 89}},          {"hname", {8, 24, 177, 33}},
        {"g_infoClick", {536, 8, 81, 73}},    {"Label9", {632, 112, 9, 24}},
        {"Panel2", {5, 104, 620, 137}},       {"Memo1", {8, 8, 601, 121}},
        {"SaveBtn", {344, 249, 81, 73}},      {"RzBitBtn3", {448, 248, 81, 73}},
        {"RzBitBtn2", {548, 250, 81, 73}},    {"FlatPanel1", {8, 8, 633, 313}},
        {"Image1", {8, 8, 49, 49}},           {"Memo2", {8, 64, 609, 153}},
        {"RzBitBtn1", {536, 232, 81, 73}},
    };
    for (const Place& place : places) {
        // geometry is relative to each widget's parent, so panels' children are placed from the
        // panel's corner.
        EXPECT_EQ(Find<QWidget>(place.name).geometry(), place.rect) << place.name;
    }
    // Only the combo box's position and width are fixed; its height is left out.
    const QRect servers = Servers().geometry();
    EXPECT_EQ(servers.topLeft(), QPoint(200, 24));
    EXPECT_EQ(servers.width(), 313);
    // The busy strip takes the empty corner left of the buttons, clear of everything else.
    const QRect strip = Strip().geometry();
    for (const char* neighbour : {"Panel2", "SaveBtn"}) {
        EXPECT_FALSE(strip.intersects(Find<QWidget>(neighbour).geometry())) << neighbour;
    }
}

TEST_F(MainWindowTest, FontsAndColoursFollowTheLayout) {
    Open();
    struct Face {
        const char* name;
        int pixels;
        bool bold;
    };
    const Face faces[] = {
        {"Form1", 11, false},  {"Label5", 11, false},         {"hname", 21, false},
        {"Label9", 20, false}, {"Memo1", 11, false},          {"Label1", 11, true},
        {"Label12", 11, true}, {"Label2", 16, false},         {"Label3", 13, true},
        {"Label8", 16, false}, {"Label10", 12, false},        {"Label11", 12, false},
        {"Memo2", 11, false},  {"DonainComboBox", 16, false},
    };
    for (const Face& face : faces) {
        // Form1 is the window itself, so its font is read directly instead of being searched for
        // by name.
        const QFont font =
            face.name == std::string("Form1") ? Form1().font() : Find<QWidget>(face.name).font();
        EXPECT_EQ(font.pixelSize(), face.pixels) << face.name;
        EXPECT_EQ(font.bold(), face.bold) << face.name;
    }
    EXPECT_TRUE(Find<QLabel>("Label12").font().underline());
    EXPECT_EQ(Domain().palette().color(QPalette::Base), QColor(255, 251, 240));
    EXPECT_EQ(Servers().palette().color(QPalette::Base), QColor(255, 251, 240));
    EXPECT_EQ(Servers().palette().color(QPalette::Text), QColor(Qt::blue));
    EXPECT_EQ(Find<QLabel>("Label12").palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(Find<QLabel>("Label10").palette().color(QPalette::WindowText), QColor(128, 0, 0));
    // Each link shows the pointing-hand cursor, as the label links do.
    for (const char* link : {"Label1", "Image2", "Label12", "Label11"}) {
        EXPECT_EQ(Find<QWidget>(link).cursor().shape(), Qt::PointingHandCursor) << link;
    }
}

TEST_F(MainWindowTest, HintsAndFixedTextsAreTheWindowsOwn) {
    Open();
    const QString site = quenbrook::ui::MakerWebAddressText();
    struct Hint {
        const char* name;
        QString text;
    };
    const Hint hints[] = {
        {"Label1", QStringLiteral("Get more freeware at our site ") + site},
        {"hname", QStringLiteral("Domain Name")},
        {"DonainComboBox", QStringLiteral("Whois servers")},
        {"g_infoClick", QStringLiteral("Click to reveal the domain information")},
        {"Memo1", QStringLiteral("Domain whois results")},
        {"RzBitBtn2", QStringLiteral("About Quenbrook")},
        {"RzBitBtn3", QStringLiteral("Click to buy domain names.")},
        {"RzBitBtn1", QStringLiteral("Thank You! :)")},
        {"RdapBtn", QStringLiteral("Click, or press Ctrl+Enter, to ask the registry of the name, "
                                   "address or network directly: by RDAP, or else by its own "
                                   "WHOIS server")},
        {"FindText", QStringLiteral("Text to find in the results: Enter finds the next, "
                                    "Shift+Enter the previous, Esc closes")},
    };
    // Exactly these and the status guide show hints.
    QStringList hinted;
    // Counts every descendant with a hint; the extra one expected below is the status guide on
    // Label9.
    for (const QWidget* widget : Form1().findChildren<QWidget*>()) {
        if (!widget->toolTip().isEmpty()) {
            hinted.append(widget->objectName());
        }
    }
    EXPECT_EQ(hinted.size(), static_cast<qsizetype>(std::size(hints)) + 1)
        << hinted.join(' ').toStdString();
    for (const Hint& hint : hints) {
        EXPECT_EQ(Find<QWidget>(hint.name).toolTip(), hint.text) << hint.name;
    }
    // Label1 shows the same text it gives as its hint.
    EXPECT_EQ(Find<QLabel>("Label1").text(), Find<QLabel>("Label1").toolTip());
    EXPECT_EQ(Find<QLabel>("Label11").text(), site);
    EXPECT_EQ(Find<QLabel>("Label8").text(), quenbrook::ui::MakerCreditLine());
    EXPECT_EQ(Find<QLabel>("Label12").text(), "Share ");
    EXPECT_EQ(Find<QLabel>("Label10").text(),
              "For support , updates and more freeware please check:");

    // The about text is compared line by line, so a changed word names the line that differs.
    const QStringList about = Find<QPlainTextEdit>("Memo2").toPlainText().split('\n');
    const QStringList expected = {
        "Quenbrook a Freeware utility aimed to get all the info about domain names. ",
        "This version supports 120 domains extentions.",
        "",
        "How To use:",
        "1- Type the domain name in the 'Domain' field.",
        "2- Choose the appropiate whois server from the drop down list.",
        "3- Click 'Domain Whois' and wait couple of seconds.",
        "4- If you want, you can export the results into a text file by clicking 'Save'.",
    };
    EXPECT_EQ(about, expected);
    EXPECT_TRUE(Find<QPlainTextEdit>("Memo2").isReadOnly());
    EXPECT_FALSE(Memo().isReadOnly());
    EXPECT_EQ(Memo().lineWrapMode(), QPlainTextEdit::WidgetWidth);
    EXPECT_EQ(Memo().horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
}

TEST_F(MainWindowTest, StatusGuideListsTheEightStatusesInOrder) {
    Open();
    const QString guide = Find<QLabel>("Label9").toolTip();
    EXPECT_FALSE(guide.contains('\n'));
    // Statuses are separated by a pair of CRs and the hint holds no LF. Eight statuses plus the
    // closing sentence make nine parts.
    const QStringList parts = guide.split(QStringLiteral("\r\r"));
    const QStringList statuses = {"ACTIVE",         "REGISTRY-LOCK",  "REGISTRAR-LOCK",
                                  "REGISTRY-HOLD",  "REGISTRAR-HOLD", "REDEMPTIONPERIOD",
                                  "PENDINGRESTORE", "PENDINGDELETE"};
    ASSERT_EQ(parts.size(), statuses.size() + 1) << guide.toStdString();
    // A full stop counts only when followed by a space or the end of the part, so dots inside
    // names or numbers do not count as sentence ends.
    const QRegularExpression sentenceEnd(QStringLiteral("[.](?= |$)"));
    for (qsizetype i = 0; i < statuses.size(); ++i) {
        SCOPED_TRACE(statuses[i].toStdString());
        EXPECT_TRUE(parts[i].startsWith(statuses[i] + QStringLiteral(": ")));
        EXPECT_FALSE(parts[i].contains('\r'));
        const qsizetype sentences = parts[i].count(sentenceEnd);
        EXPECT_GE(sentences, 4);
        EXPECT_LE(sentences, 6);
    }
    // Part 7 is the last status; it keeps the space after its final full stop, just before the
    // separator.
    EXPECT_TRUE(parts[7].endsWith(QStringLiteral(". ")));
    EXPECT_EQ(parts.back(), "Click to view an image.");
}

// ---- Lookups ------------------------------------------------------------------------------

std::string EveryByteWithMixedBreaks() {
    // Starts with every form of break: LF alone, CRLF, CR alone and LF followed by CR. Then come
    // all byte values from 1 to 255; NUL is left out because it cuts the answer, as the cut_at_nul
    // case shows.
    std::string answer =
        "Domain Name: EXAMPLE.ORG\nStatus:\xA0"
        "ACTIVE\r\nline\rnext\n\rafter\r\n";
    for (int code = 1; code <= 255; ++code) {
        answer += static_cast<char>(code);
    }
    return answer + "\n";
}

// answer is what the loopback server sends; shown is the bytes Memo1 must then hold.
struct AnswerCase {
    const char* name;
    std::string answer;
    std::string shown;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const AnswerCase& answerCase, std::ostream* out) {
    *out << answerCase.name;
}

class LookupAnswerTest : public MainWindowTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(LookupAnswerTest, ShowsTheAnswerAndSavesItsBytes) {
    // The server sends the case's bytes once to whoever connects.
    LoopbackWhoisServer server(Behaviour::Answer(GetParam().answer));
    Open(server.Port());
    ChooseLoopbackServer();
    TypeDomain(QStringLiteral("  example.org  "));
    ClickLookup();
    ASSERT_TRUE(WaitUntilIdle());

    // The surrounding spaces are trimmed, and the query ends with CRLF.
    ASSERT_EQ(server.ReceivedQueries(), std::vector<std::string>{"example.org\r\n"});
    EXPECT_EQ(MemoBytes(), GetParam().shown);
    EXPECT_TRUE(Button("SaveBtn").isEnabled());

    const quenbrook::test::TempDir folder;
    const std::string path = folder.File("whois.txt");
    SaveTo(QString::fromStdString(path));
    // After the save, both the file and Memo1 hold the shown bytes followed by the footer.
    EXPECT_EQ(ReadFile(path), GetParam().shown + kFooter);
    EXPECT_EQ(MemoBytes(), GetParam().shown + kFooter);
}

// Three cases. A lone LF becomes CRLF. The every-byte answer is expected to equal the program's
// own NormaliseLineBreaks of it. The s suffix keeps the NUL inside the string, so the server sends
// the bytes after it and the window must stop at it.
INSTANTIATE_TEST_SUITE_P(
    Answers, LookupAnswerTest,
    ::testing::Values(AnswerCase{"lf_breaks", "Domain Name: EXAMPLE.ORG\nRegistrar: Example\n",
                                 "Domain Name: EXAMPLE.ORG\r\nRegistrar: Example\r\n"},
                      AnswerCase{"every_byte", EveryByteWithMixedBreaks(),
                                 quenbrook::NormaliseLineBreaks(EveryByteWithMixedBreaks())},
                      AnswerCase{"cut_at_nul", "before\r\n\0after\r\n"s, "before\r\n"}),
    [](const ::testing::TestParamInfo<AnswerCase>& param) { return param.param.name; });

TEST_F(MainWindowTest, SecondLookupWhileTheFirstWaitsFailsThenTheFirstAnswerArrives) {
    // The server sends its text, then keeps the connection open until Release.
    LoopbackWhoisServer server(Behaviour::HoldOpen("held answer\n"));
    Open(server.Port());
    ChooseLoopbackServer();
    ClickLookup();
    ASSERT_TRUE(server.WaitForQueries(1, 5s));
    EXPECT_TRUE(Strip().isVisible());

    ClickLookup();
    // The second press fails at once with the failure lines, while the first lookup's strip stays
    // up.
    ASSERT_TRUE(QTest::qWaitFor([this] { return MemoBytes() == kFailureLines; }, kWaitMs))
        << MemoBytes();
    EXPECT_TRUE(Strip().isVisible());

    server.Release();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(MemoBytes(), "held answer\r\n");
    // A single accepted connection shows that the refused second press never connected.
    EXPECT_EQ(server.Accepted(), 1u);
}

TEST_F(MainWindowTest, StopOnTheBusyStripEndsTheWaitWithWhatArrived) {
    LoopbackWhoisServer server(Behaviour::HoldOpen("first part\n"));
    Open(server.Port());
    ChooseLoopbackServer();
    ClickLookup();
    ASSERT_TRUE(server.WaitForQueries(1, 5s));
    // The strip's line counts what has arrived: "first part\n" is 11 bytes, so "11 B" means the
    // whole held text is in.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return Strip().Line()->text().contains(QStringLiteral("11 B")); }, kWaitMs))
        << Strip().Line()->text().toStdString();
    EXPECT_TRUE(Strip().Line()->text().contains(QStringLiteral("127.0.0.1")));

    // A link clicked meanwhile opens its page and leaves the lookup waiting.
    {
        // The recorder lives only for this block, so the click is caught and not sent on.
        UrlRecorder recorder;
        QTest::mouseClick(&Find<QLabel>("Label1"), Qt::LeftButton);
        EXPECT_EQ(recorder.opened.size(), 1u);
    }
    EXPECT_TRUE(Strip().isVisible());

    QTest::mouseClick(Strip().StopButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());
    // Stopping shows what had arrived, with its LF turned into CRLF.
    EXPECT_EQ(MemoBytes(), "first part\r\n");
}

TEST_F(MainWindowTest, WindowKeepsServicingEventsWhileAnAnswerArrives) {
    std::string answer;
    // Each line is 64 bytes, so the loop stops at exactly 32768 lines, 2 MiB; at 16 KiB a chunk
    // the server sends 128 chunks, 1 ms apart.
    while (answer.size() < 2u * 1024 * 1024) {
        answer += "Registrant Street: 1 Example Way, Somewhere, Some Country 12345\n";
    }
    LoopbackWhoisServer server(Behaviour::Chunked(answer, 16 * 1024, 1ms));
    Open(server.Port());
    ChooseLoopbackServer();

    // Each tick notes whether the answer was on screen yet; only gaps between ticks that both
    // came before it count, since putting two mebibytes into the area is allowed its time.
    struct Tick {
        qint64 at;
        bool answered;
    };
    std::vector<Tick> ticks;
    QElapsedTimer clock;
    clock.start();
    // Gaps on the window thread's own clock: a loaded machine's scheduler may keep any thread
    // from running for longer than the bound, which is none of the window's doing.
    const quenbrook::test::SchedulerFreeClock windowThread;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    // Runs on the window thread; a late tick means the window was busy.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        ticks.push_back({windowThread.ElapsedMs(), !Memo().document()->isEmpty()});
    });
    timer.start(1);
    ClickLookup();
    // A real event loop, not QTest's waiting, which sleeps between its rounds.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (Strip().isHidden() || clock.elapsed() > kWaitMs) {
            loop.quit();
        }
    });
    poll.start(5);
    loop.exec();
    timer.stop();
    ASSERT_TRUE(Strip().isHidden());

    EXPECT_EQ(MemoBytes().size(), quenbrook::NormaliseLineBreaks(answer).size());
    qint64 largestGap = 0;
    std::size_t waitingTicks = 0;
    // Stops at the first tick that saw the answer, so only gaps while the answer was still
    // arriving are measured.
    for (std::size_t i = 1; i < ticks.size() && !ticks[i].answered; ++i) {
        largestGap = std::max(largestGap, ticks[i].at - ticks[i - 1].at);
        ++waitingTicks;
    }
    // More than 20 ticks during the wait show the timer really ran while chunks came in.
    EXPECT_GT(waitingTicks, 20u);
    // Plain build only: the sanitizers slow the window's own handling of every chunk several
    // times over.
    if (!quenbrook::test::kInstrumentedBuild) {
        EXPECT_LT(largestGap, 50);
    }
}

// A user who keeps the save dialog open until the answer has come: the dialog's own event loop
// runs the lookup's completion, and the file must still hold the text of the press.
TEST_F(MainWindowTest, SaveWhileALookupWaitsWritesTheTextOfThePress) {
    LoopbackWhoisServer server(Behaviour::HoldOpen("late answer\n"));
    Open(server.Port());
    ChooseLoopbackServer();
    ClickLookup();
    ASSERT_TRUE(server.WaitForQueries(1, 5s));
    QTest::keyClicks(&Memo(), QStringLiteral("typed while waiting"));

    const quenbrook::test::TempDir folder;
    const std::string path = folder.File("pressed.txt");
    bool answered = false;
    // Runs inside the dialog, before the save takes its answer. It releases the server and waits
    // there until the lookup has finished, so the completion happens while the dialog is still
    // open.
    quenbrook::ui::QtSaveDialog::SetNextAnswerForTesting(
        [&](QFileDialog&) -> std::optional<QString> {
            server.Release();
            answered = QTest::qWaitFor([this] { return Strip().isHidden(); }, kWaitMs);
            return QString::fromStdString(path);
        });
    QTest::mouseClick(&Button("SaveBtn"), Qt::LeftButton);
    ASSERT_TRUE(answered);
    ASSERT_TRUE(WaitUntilIdle());

    // The file holds the text as it was at the press, with a footer that has no final break. Memo1
    // then shows only the late answer.
    EXPECT_EQ(ReadFile(path), "typed while waiting\r\n"s + quenbrook::kSaveFooterLine + "\r\n" +
                                  quenbrook::kMakerHost);
    EXPECT_EQ(MemoBytes(), "late answer\r\n");
}

TEST_F(MainWindowTest, LookupWhoseWorkerCannotStartShowsTheTwoLines) {
    LoopbackWhoisServer server(Behaviour::Answer("answer\n"));
    Open(server.Port());
    ChooseLoopbackServer();
    // Only the next start fails; the second press below goes through normally.
    quenbrook::ui::QtBackgroundRunner::FailNextStartForTesting();
    EXPECT_NO_THROW(ClickLookup());
    // The failure lines are shown at once, with no wait, no busy strip and no connection.
    EXPECT_EQ(MemoBytes(), kFailureLines);
    EXPECT_TRUE(Strip().isHidden());
    EXPECT_EQ(server.Accepted(), 0u);

    ClickLookup();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(MemoBytes(), "answer\r\n");
}

// Several megabytes go into Memo1 while the window keeps its timers and input: Memo1 is
// read-only meanwhile, "Save Results" waits for the one change event at the end, and a save
// or a lookup pressed meanwhile behaves as during the wait.
TEST_F(MainWindowTest, LargeAnswerGoesInWhileTheWindowKeepsAnswering) {
    std::string answer;
    // 6 MiB is 98304 lines of 64 bytes.
    while (answer.size() < 6u * 1024 * 1024) {
        answer += "Registrant Street: 1 Example Way, Somewhere, Some Country 12345\n";
    }
    LoopbackWhoisServer server(Behaviour::Answer(answer));
    Open(server.Port());
    ChooseLoopbackServer();
    const quenbrook::test::TempDir folder;
    const std::string path = folder.File("during.txt");

    QElapsedTimer clock;
    clock.start();
    // The gap is the window thread's own work between two ticks: on a loaded machine the wall
    // clock also counts the time the scheduler gives to other processes, which no program can
    // bound.
    const auto windowThreadMs = [] {
        // CPU time of the calling thread in milliseconds. Every call comes from the window thread,
        // so time spent running other threads or processes is not counted.
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<qint64>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
    };
    qint64 lastTick = windowThreadMs();
    qint64 largestGap = 0;
    int ticksDuringFill = 0;
    bool pressed = false;
    bool readOnlyDuringFill = true;
    bool saveEnabledDuringFill = false;
    QString stripLine;
    QString stripLineAfterPress;
    int charactersIn = 0;
    bool fillWentBack = false;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = windowThreadMs();
        largestGap = std::max(largestGap, now - lastTick);
        lastTick = now;
        // Ticks before the answer starts or after the strip hides only update the gap; the checks
        // below are about the fill itself.
        if (Strip().isHidden() || Memo().document()->isEmpty()) {
            return;
        }
        ++ticksDuringFill;
        // The refused press neither starts the answer over nor goes unseen.
        const int characters = Memo().document()->characterCount();
        // The character count must never drop, which would mean the fill had restarted.
        fillWentBack = fillWentBack || characters < charactersIn;
        charactersIn = characters;
        if (pressed && stripLineAfterPress.isEmpty()) {
            stripLineAfterPress = Strip().Line()->text();
        }
        readOnlyDuringFill = readOnlyDuringFill && Memo().isReadOnly();
        // On the third tick of the fill, a save and a lookup are pressed once.
        if (!pressed && ticksDuringFill == 3) {
            pressed = true;
            stripLine = Strip().Line()->text();
            saveEnabledDuringFill = Button("SaveBtn").isEnabled();
            // The button is still disabled, as no change event has come yet; its handler is
            // what a press of it would run once a change had come.
            quenbrook::ui::QtSaveDialog::SetNextAnswerForTesting(
                [&path](QFileDialog&) -> std::optional<QString> {
                    return QString::fromStdString(path);
                });
            // The handler is called directly because the disabled button would ignore a click.
            Form1().SaveBtnClick();
            ClickLookup();
            // The presses' own handling is the window answering, not a gap.
            lastTick = windowThreadMs();
        }
    });
    timer.start(1);
    ClickLookup();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // Quit once the strip has gone with Memo1 filled, or after 60 s at most.
        if ((Strip().isHidden() && !Memo().document()->isEmpty()) || clock.elapsed() > 60000) {
            loop.quit();
        }
    });
    poll.start(5);
    loop.exec();
    timer.stop();
    ASSERT_TRUE(Strip().isHidden());

    ASSERT_TRUE(pressed) << "the answer went in before the window could take a press";
    EXPECT_TRUE(stripLine.startsWith(QStringLiteral("Showing the answer")))
        << stripLine.toStdString();
    EXPECT_TRUE(readOnlyDuringFill);
    EXPECT_FALSE(saveEnabledDuringFill);
    EXPECT_FALSE(fillWentBack) << "the fill started over after the presses";
    EXPECT_TRUE(stripLineAfterPress.endsWith(QStringLiteral("Press again once it is in.")))
        << stripLineAfterPress.toStdString();
    // Plain build only: under AddressSanitizer every growth of the document's buffers is a copy,
    // and the instrumented code inside a slice runs several times slower than the one before it
    // that sized it.
    if (!quenbrook::test::kInstrumentedBuild) {
        EXPECT_LT(largestGap, 50);
    }
    // The save pressed during the fill wrote the footer alone: it did not take the partly filled
    // text.
    EXPECT_EQ(ReadFile(path), kFooter);
    // The lookup pressed during the fill was refused and made no second connection.
    EXPECT_EQ(server.Accepted(), 1u);
    EXPECT_EQ(MemoBytes(), quenbrook::NormaliseLineBreaks(answer));
    EXPECT_FALSE(Memo().isReadOnly());
    EXPECT_TRUE(Button("SaveBtn").isEnabled());
}

TEST_F(MainWindowTest, SaveButtonWaitsForTheFirstChange) {
    // The server closes every connection without sending anything, so each lookup ends with Memo1
    // empty.
    LoopbackWhoisServer server(Behaviour::CloseSilently());
    Open(server.Port());
    ChooseLoopbackServer();
    ClickLookup();
    ASSERT_TRUE(server.WaitForQueries(1, 5s));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(MemoBytes().empty());
    EXPECT_FALSE(Button("SaveBtn").isEnabled());

    QTest::keyClicks(&Memo(), QStringLiteral("typed"));
    // A change from typing enables the button, where an empty answer did not.
    EXPECT_TRUE(Button("SaveBtn").isEnabled());

    // A later lookup clears the text again; the button stays available.
    ClickLookup();
    ASSERT_TRUE(server.WaitForQueries(2, 5s));
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_TRUE(MemoBytes().empty());
    EXPECT_TRUE(Button("SaveBtn").isEnabled());
}

// Enter in the domain field presses "Domain Whois" (KeyboardTest); nowhere else does Enter or
// Esc start one.
TEST_F(MainWindowTest, NeitherEnterNorEscStartsALookup) {
    LoopbackWhoisServer server(Behaviour::Answer("answer\n"));
    Open(server.Port());
    ChooseLoopbackServer();
    // Escape reaches the domain field here; the loop below sends Return, Enter and Escape to each
    // of the other controls.
    QTest::keyClick(&Domain(), Qt::Key_Escape);
    for (const char* focused : {"DonainComboBox", "g_infoClick", "RdapBtn"}) {
        Find<QWidget>(focused).setFocus();
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(&Find<QWidget>(focused), key);
        }
    }
    // 200 ms gives any lookup that was wrongly started time to connect before the count is read.
    QTest::qWait(200);
    EXPECT_EQ(server.Accepted(), 0u);
    EXPECT_TRUE(Memo().toPlainText().isEmpty());
    // Esc did not close the window either.
    EXPECT_TRUE(Form1().isVisible());

    // The same window does look up when the button is pressed.
    ClickLookup();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(MemoBytes(), "answer\r\n");
}

TEST_F(MainWindowTest, FailedLookupShowsTheTwoLinesWhichCanBeSaved) {
    Open(quenbrook::test::RefusedPort());
    ChooseLoopbackServer();
    // An empty domain sent to a refused port: either would fail the lookup.
    TypeDomain(QString());
    ClickLookup();
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(MemoBytes(), kFailureLines);

    const quenbrook::test::TempDir folder;
    const std::string path = folder.File("failure.txt");
    SaveTo(QString::fromStdString(path));
    // The failure lines end in a break, so the full footer follows them.
    EXPECT_EQ(ReadFile(path), kFailureLines + kFooter);
}

// ---- Pages, links, errors and the expiry dialog ---------------------------------------------

TEST_F(MainWindowTest, HelpAndOkSwitchPages) {
    Open();
    QTest::mouseClick(&Button("RzBitBtn2"), Qt::LeftButton);
    EXPECT_EQ(Pages().currentWidget()->objectName(), "TabSheet2");
    QTest::mouseClick(&Button("RzBitBtn1"), Qt::LeftButton);
    EXPECT_EQ(Pages().currentWidget()->objectName(), "TabSheet1");
}

TEST_F(MainWindowTest, LinksOpenTheirPagesAndChangeNothingElse) {
    Open();
    struct Link {
        const char* name;
        int page;
        QUrl expected;
    };
    const Link links[] = {
        {"Label1", 0, quenbrook::ui::MakerHomeUrl()},
        {"Image2", 0, quenbrook::ui::HomeShareUrl()},
        {"Label12", 1, quenbrook::ui::ToolShareUrl()},
        {"RzBitBtn3", 0, quenbrook::ui::RegistrarUrl()},
        {"Label11", 1, quenbrook::ui::MakerHomeUrl()},
    };
    UrlRecorder recorder;
    TypeDomain(QStringLiteral("kept.example"));
    // Index 7 is just a choice other than the default, so a reset to 0 would show.
    Servers().setCurrentIndex(7);
    QTest::keyClicks(&Memo(), QStringLiteral("kept text"));
    for (const Link& link : links) {
        SCOPED_TRACE(link.name);
        // Each link is clicked on the page that holds it, and that page must stay current
        // afterwards.
        Pages().setCurrentIndex(link.page);
        recorder.opened.clear();
        QTest::mouseClick(&Find<QWidget>(link.name), Qt::LeftButton);
        ASSERT_EQ(recorder.opened.size(), 1u);
        EXPECT_EQ(recorder.opened.front(), link.expected);
        EXPECT_EQ(recorder.opened.front().scheme(), "http");
        EXPECT_EQ(Pages().currentIndex(), link.page);
        EXPECT_EQ(Servers().currentIndex(), 7);
        EXPECT_EQ(Domain().text(), "kept.example");
        EXPECT_EQ(Memo().toPlainText(), "kept text");
    }
}

TEST_F(MainWindowTest, ExistingFileIsRefusedThroughTheErrorBox) {
    Open();
    QTest::keyClicks(&Memo(), QStringLiteral("result"));
    const quenbrook::test::TempDir folder;
    const std::string path = folder.File("taken.txt");
    {
        // The file is written and closed before the save, so the save finds it already there.
        QFile taken(QString::fromStdString(path));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("older");
    }
    std::vector<std::pair<QString, QString>> boxes;
    quenbrook::ui::SetErrorBoxHookForTesting([&boxes](const QString& caption, const QString& text) {
        boxes.emplace_back(caption, text);
    });
    SaveTo(QString::fromStdString(path));

    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front().first, kTitle);
    EXPECT_EQ(boxes.front().second, "File already exists. Cannot overwrite.");
    // The refused save leaves the older file as it was.
    EXPECT_EQ(ReadFile(path), "older");
    // Typed text has no final break: the footer starts a line and ends without one.
    EXPECT_EQ(MemoBytes(),
              "result\r\n"s + quenbrook::kSaveFooterLine + "\r\n" + quenbrook::kMakerHost);
}

TEST_F(MainWindowTest, QuestionMarkShowsTheExpiryDialogModallyEveryTime) {
    Open();
    EXPECT_FALSE(Form2().isVisible());
    for (int round = 0; round < 2; ++round) {
        bool seen = false;
        // The zero timer fires inside the dialog's own modal loop, while the click is still being
        // handled. It records whether Form2 is the active modal widget, then shuts it so that the
        // click can return.
        QTimer::singleShot(0, [&] {
            seen = QApplication::activeModalWidget() == &Form2() && Form2().isVisible();
            // The dialog has no buttons: Esc shuts it as its close box does.
            if (round == 0) {
                // Round 0 shuts the dialog with Esc, round 1 through close, so both ways of
                // leaving it are covered.
                QTest::keyClick(&Form2(), Qt::Key_Escape);
            } else {
                Form2().close();
            }
        });
        QTest::mouseClick(&Find<QLabel>("Label9"), Qt::LeftButton);
        EXPECT_TRUE(seen) << "round " << round;
        EXPECT_FALSE(Form2().isVisible());
    }
}

// No Open: Form2 comes from the unshown windows that Driver builds on demand.
TEST_F(MainWindowTest, ExpiryDialogIsAFixedPicture) {
    EXPECT_EQ(Form2().windowTitle(), "How domain names expire");
    EXPECT_EQ(Form2().size(), QSize(728, 500));
    EXPECT_EQ(Form2().minimumSize(), Form2().maximumSize());
    EXPECT_TRUE(Form2().windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(Form2().windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(Form2().windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    auto* picture = Form2().findChild<QLabel*>(QStringLiteral("Image1"));
    ASSERT_NE(picture, nullptr);
    // The picture starts 16 pixels left of the dialog and is larger than it, so its edges fall
    // outside the window.
    EXPECT_EQ(picture->geometry(), QRect(-16, 0, 745, 505));
    EXPECT_EQ(picture->pixmap().size(), QSize(746, 508));
    auto* credit = Form2().findChild<QLabel*>(QStringLiteral("Label1"));
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->geometry().topLeft(), QPoint(520, 480));
    EXPECT_EQ(credit->width(), 174);
    EXPECT_FALSE(credit->text().isEmpty());
    // No filled background, so the picture shows behind the credit line.
    EXPECT_FALSE(credit->autoFillBackground());
    EXPECT_EQ(Form2().font().pixelSize(), 11);
}

}  // namespace
