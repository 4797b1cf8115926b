// The whole lookup from the keyboard alone: every step is a key event handed to the main
// window's screen window, which Qt delivers as it delivers a keyboard's, to the focused control
// or to an open popup list. The lookups go to a loopback WHOIS server started by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QTextCursor>
#include <QToolButton>
#include <QWindow>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackDomainWorld.h"
#include "LoopbackWhoisServer.h"
#include "MainWindowFixture.h"
#include "MakerInfo.h"
#include "NextModal.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "Unit2.h"
#include "adapters/QtSaveDialog.h"
#include "hint/HintWindow.h"
#include "result/ResultSaver.h"
#include "widgets/BusyStrip.h"

namespace {

using namespace std::chrono_literals;
using quenbrook::test::Behaviour;
using quenbrook::test::LoopbackWhoisServer;

class KeyboardTest : public quenbrook::test::MainWindowFixture {
protected:
    // Active, with one more server entry, at the end of the list, that names 127.0.0.1.
    void Open(std::uint16_t port) {
        ASSERT_NO_FATAL_FAILURE(OpenActive(port));
        AddLoopbackServer();
    }

    void Type(const char* text) const {
        for (const char* c = text; *c != '\0'; ++c) {
            QTest::keyClick(Form1().windowHandle(), *c);
        }
    }

    // Tab, and the focus must land on `next`.
    void TabTo(const char* next) const {
        Press(Qt::Key_Tab);
        ASSERT_EQ(Focused().toStdString(), next);
    }

    // Pressed "Domain Whois" against a server that sends "first part\n" and then holds the
    // line; returns once that part has reached the client, so that a stop keeps it.
    void StartHeldLookup(const LoopbackWhoisServer& server) const {
        ChooseLoopbackServer();
        Find<QWidget>("g_infoClick").setFocus();
        Press(Qt::Key_Space);
        ASSERT_TRUE(server.WaitForQueries(1, 5s));
        ASSERT_TRUE(QTest::qWaitFor([this] {
            return MemoBytes().empty() && Strip().isVisible() &&
                   Strip().Line()->text().endsWith(QStringLiteral(": 11 B"));
        })) << Strip().Line()->text().toStdString();
    }

    // The selection in the result area, as [start, end).
    std::pair<int, int> Selection() const {
        const QTextCursor cursor = Memo().textCursor();
        return {cursor.selectionStart(), cursor.selectionEnd()};
    }

    // The visible hint window, or nullptr.
    static const quenbrook::ui::HintWindow* ShownHint() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* hint = qobject_cast<quenbrook::ui::HintWindow*>(window);
                hint != nullptr && hint->isVisible()) {
                return hint;
            }
        }
        return nullptr;
    }
};

TEST_F(KeyboardTest, TypingAtStartReplacesTheSampleName) {
    ASSERT_NO_FATAL_FAILURE(Open(quenbrook::test::RefusedPort()));
    ASSERT_EQ(Focused(), "hname");
    EXPECT_EQ(Domain().selectedText(), Domain().text());
    EXPECT_FALSE(Domain().text().isEmpty());
    Type("wikipedia.org");
    EXPECT_EQ(Domain().text(), "wikipedia.org");
}

TEST_F(KeyboardTest, EnterInTheDomainFieldPressesDomainWhois) {
    LoopbackWhoisServer server(Behaviour::Answer("Domain Name: EXAMPLE.ORG\n"));
    ASSERT_NO_FATAL_FAILURE(Open(server.Port()));
    ChooseLoopbackServer();
    Type("example.org");
    // The main keyboard's Enter and the keypad's.
    const struct {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } enters[] = {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}};
    std::size_t asked = 0;
    for (const auto& enter : enters) {
        SCOPED_TRACE(enter.key);
        Press(enter.key, enter.modifiers);
        ++asked;
        ASSERT_TRUE(server.WaitForQueries(asked, 5s));
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(server.ReceivedQueries().back(), "example.org\r\n");
        EXPECT_EQ(MemoBytes(), "Domain Name: EXAMPLE.ORG\r\n");
        EXPECT_EQ(Focused(), "hname");
    }
}

TEST_F(KeyboardTest, CtrlEnterAsksTheRegistryAndItsHintSaysSo) {
    quenbrook::test::LoopbackDomainWorld registry("test");
    registry.Start();
    ASSERT_NO_FATAL_FAILURE(OpenActive(quenbrook::test::RefusedPort(), registry.Settings()));
    EXPECT_TRUE(Button("RdapBtn").toolTip().contains(QStringLiteral("Ctrl+Enter")));
    EXPECT_TRUE(Button("RdapBtn").accessibleDescription().contains(QStringLiteral("Ctrl+Enter")));
    QSignalSpy asked(&Button("RdapBtn"), &QToolButton::clicked);
    Type("keys.test");
    Press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(asked.count(), 1);
    EXPECT_NE(MemoBytes().find("Domain Name: keys.test"), std::string::npos) << MemoBytes();

    // Only on the lookup page, where the button is.
    Pages().setCurrentIndex(1);
    Press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(asked.count(), 1);
}

TEST_F(KeyboardTest, AskRegistryStaysTheStopBeforeTheDomainFieldWhileALookupWaits) {
    LoopbackWhoisServer server(Behaviour::HoldOpen("first part\n"));
    ASSERT_NO_FATAL_FAILURE(Open(server.Port()));
    ASSERT_NO_FATAL_FAILURE(StartHeldLookup(server));

    Domain().setFocus();
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), "RdapBtn");
    // Stop is reached with Tab after the declared seven, before the registry button.
    Find<QWidget>("RzBitBtn3").setFocus();
    ASSERT_NO_FATAL_FAILURE(TabTo("busyStop"));
    ASSERT_NO_FATAL_FAILURE(TabTo("RdapBtn"));
    ASSERT_NO_FATAL_FAILURE(TabTo("hname"));
    EXPECT_TRUE(Strip().isVisible());
    Strip().StopButton()->click();
    ASSERT_TRUE(WaitUntilIdle());
}

TEST_F(KeyboardTest, EscStopsALookupThatWaitsWhereverTheFocusIs) {
    LoopbackWhoisServer server(Behaviour::HoldOpen("first part\n"));
    ASSERT_NO_FATAL_FAILURE(Open(server.Port()));
    for (const char* focused : {"hname", "Memo1", "RdapBtn"}) {
        SCOPED_TRACE(focused);
        ASSERT_NO_FATAL_FAILURE(StartHeldLookup(server));
        Find<QWidget>(focused).setFocus();
        Press(Qt::Key_Escape);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(MemoBytes(), "first part\r\n");
        EXPECT_TRUE(Form1().isVisible());
        EXPECT_EQ(Pages().currentWidget()->objectName(), "TabSheet1");
        server.SetBehaviour(Behaviour::HoldOpen("first part\n"));
    }
    // With nothing waiting, Esc leaves the window as it is.
    Press(Qt::Key_Escape);
    EXPECT_TRUE(Form1().isVisible());
    EXPECT_EQ(MemoBytes(), "first part\r\n");
}

TEST_F(KeyboardTest, CtrlSPressesSaveResults) {
    ASSERT_NO_FATAL_FAILURE(Open(quenbrook::test::RefusedPort()));
    const quenbrook::test::TempDir folder;
    const std::string path = folder.File("keys.txt");
    // Before any result the button is disabled, and so is its key.
    quenbrook::test::WindowDriver::AnswerNextSave(QString::fromStdString(path));
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(quenbrook::test::ReadFile(path).has_value());

    Memo().setFocus();
    Type("kept");
    Domain().setFocus();
    Press(Qt::Key_S, Qt::ControlModifier);
    const std::optional<std::string> saved = quenbrook::test::ReadFile(path);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->substr(0, 6), "kept\r\n");
    // The save added its footer to the text, which is what went into the file.
    EXPECT_EQ(*saved, MemoBytes());
    EXPECT_NE(saved->find(quenbrook::kSaveFooterLine), std::string::npos);
}

TEST_F(KeyboardTest, CtrlFFindsInTheResultsRoundTheEnd) {
    ASSERT_NO_FATAL_FAILURE(Open(quenbrook::test::RefusedPort()));
    Memo().setPlainText(QStringLiteral("Name Server: A.EXAMPLE\nname server: b.example\nDNSSEC"));
    Memo().setFocus();
    const auto& bar = Find<QWidget>("FindBar");
    const auto& status = Find<QLabel>("FindStatus");
    ASSERT_FALSE(bar.isVisible());

    Press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(bar.isVisible());
    ASSERT_EQ(Focused(), "FindText");
    // Found as it is typed, whatever the case; Enter and F3 go on, Shift+Enter goes back, and
    // the search goes round the ends.
    Type("server");
    EXPECT_EQ(Selection(), std::make_pair(5, 11));
    Press(Qt::Key_Return);
    EXPECT_EQ(Selection(), std::make_pair(28, 34));
    Press(Qt::Key_F3);
    EXPECT_EQ(Selection(), std::make_pair(5, 11));
    Press(Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(Selection(), std::make_pair(28, 34));
    EXPECT_TRUE(status.text().isEmpty());
    Type("x");
    EXPECT_EQ(status.text(), "Not found");
    EXPECT_EQ(Selection(), std::make_pair(28, 34));

    // Tab leaves the bar for the next declared stop; the bar is no stop of its own.
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "SaveBtn");
    Memo().setFocus();
    ASSERT_NO_FATAL_FAILURE(TabTo("SaveBtn"));

    // Esc closes it and gives the text the focus, the match still selected.
    Press(Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(Focused(), "FindText");
    Press(Qt::Key_Escape);
    EXPECT_FALSE(bar.isVisible());
    EXPECT_EQ(Focused(), "Memo1");
    EXPECT_EQ(Selection(), std::make_pair(28, 34));
    EXPECT_EQ(Memo().toPlainText(),
              QStringLiteral("Name Server: A.EXAMPLE\nname server: b.example\nDNSSEC"));
    // A selection on one line is offered as the text to find, ready to be typed over.
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(Find<QLineEdit>("FindText").text(), "server");
    EXPECT_EQ(Find<QLineEdit>("FindText").selectedText(), "server");

    // The about page has no results: the bar goes, and the key does not bring it back.
    Pages().setCurrentIndex(1);
    EXPECT_FALSE(bar.isVisible());
    Press(Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(bar.isVisible());
}

TEST_F(KeyboardTest, F1ShowsTheStatusGuideAndAgainOpensThePicture) {
    ASSERT_NO_FATAL_FAILURE(Open(quenbrook::test::RefusedPort()));
    const auto& guide = Find<QLabel>("Label9");
    EXPECT_TRUE(guide.accessibleDescription().contains(QStringLiteral("F1")));
    ASSERT_EQ(ShownHint(), nullptr);
    Press(Qt::Key_F1);
    const quenbrook::ui::HintWindow* hint = ShownHint();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Text(), guide.toolTip());
    // Beside the "?", and the focus stays where it was.
    const QPoint middle = guide.mapToGlobal(guide.rect().center());
    EXPECT_LE(std::abs(hint->geometry().center().y() - middle.y()), hint->height());
    EXPECT_EQ(Focused(), "hname");

    bool opened = false;
    quenbrook::test::OnNextModal<TForm2>([&opened](TForm2& dialog) {
        opened = dialog.isVisible();
        dialog.close();
    });
    Press(Qt::Key_F1);
    EXPECT_TRUE(opened);
    EXPECT_FALSE(Form2().isVisible());
}

TEST_F(KeyboardTest, TypeChooseLookUpAndSaveInTheDeclaredTabOrder) {
    LoopbackWhoisServer server(Behaviour::Answer("Domain Name: EXAMPLE.ORG\n"));
    ASSERT_NO_FATAL_FAILURE(Open(server.Port()));
    auto& servers = Find<QComboBox>("DonainComboBox");

    // Type: the domain field has the focus when the window opens; the sample name is replaced.
    ASSERT_EQ(Focused(), "hname");
    Press(Qt::Key_A, Qt::ControlModifier);
    Type("example.org");
    EXPECT_EQ(Find<QLineEdit>("hname").text(), "example.org");

    // Choose: open the list, go to its last entry, take it.
    ASSERT_NO_FATAL_FAILURE(TabTo("DonainComboBox"));
    Press(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }));
    Press(Qt::Key_End);
    Press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    EXPECT_EQ(servers.currentIndex(), servers.count() - 1);
    EXPECT_EQ(Focused(), "DonainComboBox");
    EXPECT_TRUE(server.ReceivedQueries().empty());

    // Look up: Space presses the button.
    ASSERT_NO_FATAL_FAILURE(TabTo("g_infoClick"));
    Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(server.ReceivedQueries(), std::vector<std::string>{"example.org\r\n"});
    EXPECT_EQ(MemoBytes(), "Domain Name: EXAMPLE.ORG\r\n");

    // Save: through the result area, whose Tab moves on instead of typing a tab.
    ASSERT_NO_FATAL_FAILURE(TabTo("Memo1"));
    ASSERT_NO_FATAL_FAILURE(TabTo("SaveBtn"));
    const quenbrook::test::TempDir folder;
    const std::string path = folder.File("whois.txt");
    quenbrook::ui::QtSaveDialog::SetNextAnswerForTesting(
        [&path](QFileDialog&) -> std::optional<QString> { return QString::fromStdString(path); });
    Press(Qt::Key_Space);
    const std::string saved = std::string("Domain Name: EXAMPLE.ORG\r\n") +
                              quenbrook::kSaveFooterLine + "\r\n" + quenbrook::kMakerHost + "\r\n";
    EXPECT_EQ(quenbrook::test::ReadFile(path), saved);

    // The rest of the declared order, and round to the start.
    ASSERT_NO_FATAL_FAILURE(TabTo("RzBitBtn2"));
    ASSERT_NO_FATAL_FAILURE(TabTo("RzBitBtn3"));
    ASSERT_NO_FATAL_FAILURE(TabTo("RdapBtn"));
    ASSERT_NO_FATAL_FAILURE(TabTo("hname"));
}

TEST_F(KeyboardTest, StopIsReachedWithTabWhileALookupWaits) {
    LoopbackWhoisServer server(Behaviour::HoldOpen("first part\n"));
    ASSERT_NO_FATAL_FAILURE(Open(server.Port()));
    Find<QComboBox>("DonainComboBox")
        .setCurrentIndex(Find<QComboBox>("DonainComboBox").count() - 1);
    Find<QWidget>("g_infoClick").setFocus();

    Press(Qt::Key_Space);
    ASSERT_TRUE(server.WaitForQueries(1, 5s));
    // Until the first part has reached the client, a stop would keep nothing of it.
    const auto& strip = Find<quenbrook::ui::BusyStrip>("BusyStrip1");
    ASSERT_TRUE(QTest::qWaitFor([this, &strip] {
        return MemoBytes().empty() && strip.isVisible() &&
               strip.Line()->text().endsWith(QStringLiteral(": 11 B"));
    })) << strip.Line()->text().toStdString();

    // Within one round of the lookup page's stops.
    const QStringList visited = Driver().TabUntil("busyStop", 8);
    ASSERT_EQ(Focused(), "busyStop") << visited.join(' ').toStdString();
    Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(MemoBytes(), "first part\r\n");
    // The strip has gone with the focus it held; the keyboard still has a control to work with.
    EXPECT_NE(QApplication::focusWidget(), nullptr);
}

TEST_F(KeyboardTest, HelpAndOkSwitchThePagesFromTheKeyboard) {
    LoopbackWhoisServer server(Behaviour::CloseSilently());
    ASSERT_NO_FATAL_FAILURE(Open(server.Port()));
    auto& pages = Find<QTabWidget>("RzPageControl1");
    Find<QWidget>("RzBitBtn2").setFocus();

    Press(Qt::Key_Space);
    ASSERT_EQ(pages.currentWidget()->objectName(), "TabSheet2");
    const QStringList visited = Driver().TabUntil("RzBitBtn1", 4);
    ASSERT_EQ(Focused(), "RzBitBtn1") << visited.join(' ').toStdString();
    Press(Qt::Key_Space);
    EXPECT_EQ(pages.currentWidget()->objectName(), "TabSheet1");
}

}  // namespace
