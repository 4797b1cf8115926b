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
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackWhoisServer.h"
#include "MainWindowFixture.h"
#include "MakerInfo.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "platform/QtSaveDialog.h"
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
};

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
