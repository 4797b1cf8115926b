// The RDAP lookup as the window offers it: its button, its wait in the busy strip, its answer in
// the result area, and the note after a WHOIS lookup that left nothing to read.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTextDocument>
#include <QToolButton>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "FailureLines.h"
#include "LoopbackDomainWorld.h"
#include "LoopbackWhoisServer.h"
#include "MainWindowFixture.h"
#include "MakerInfo.h"
#include "TempDir.h"
#include "lookup/Lookup.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapSettings.h"
#include "rdap/render/RdapText.h"
#include "result/ResultSaver.h"
#include "widgets/BusyStrip.h"

namespace {

using namespace std::chrono_literals;
using quenbrook::test::Behaviour;
using quenbrook::test::LoopbackWhoisServer;

constexpr int kWaitMs = quenbrook::test::kWindowWaitMs;
using quenbrook::test::kFailureLines;

// The loopback registry for .test: an answer for every name that echoes the name asked, and
// held.test, which never answers.
class RdapWindowTest : public quenbrook::test::MainWindowFixture {
protected:
    RdapWindowTest() {
        registry_.HoldOn("held.test");
        registry_.Start();
    }

    quenbrook::RdapSettings Settings() const {
        quenbrook::RdapSettings settings = registry_.Settings();
        settings.bootstrapTimeout = 2s;
        settings.connectTimeout = 5s;
        settings.requestTimeout = 20s;
        return settings;
    }

    void Open(std::uint16_t whoisPort = quenbrook::test::RefusedPort()) {
        ASSERT_NO_FATAL_FAILURE(OpenActive(whoisPort, Settings()));
    }

    void TypeDomain(const QString& text) const { Driver().TypeDomain(text); }
    bool NoteShown() const { return Find<QLabel>("RdapNote").isVisible(); }

    // What the core makes of the registry's answer for `name`, asked by a client of its own.
    std::string Expected(const std::string& name) const {
        quenbrook::RdapClient client(Settings());
        return quenbrook::NormaliseLineBreaks(quenbrook::RdapResultText(client.QueryRdap(name)));
    }

    quenbrook::test::LoopbackDomainWorld registry_{"test"};
};

std::string FileBytes(const std::string& path) {
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path;
    return file.readAll().toStdString();
}

// The name goes out in UTF-8 (so its A-label is asked), whatever server the list shows; the
// answer replaces the text, enables saving and is saved with the footer lines.
TEST_F(RdapWindowTest, AnAnswerIsShownAndSavedWithTheFooters) {
    ASSERT_NO_FATAL_FAILURE(Open());
    TypeDomain(QStringLiteral("B\u00fccher.test"));
    QTest::keyClicks(&Find<QPlainTextEdit>("Memo1"), QStringLiteral("earlier text"));

    Click("RdapBtn");
    EXPECT_EQ(MemoBytes(), "");
    EXPECT_TRUE(Strip().isVisible());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(registry_.Asked(), std::vector<std::string>{"xn--bcher-kva.test"});
    const std::string shown = Expected("xn--bcher-kva.test");
    EXPECT_EQ(MemoBytes(), shown);

    const quenbrook::test::TempDir folder;
    const std::string path = folder.File("rdap.txt");
    ASSERT_TRUE(Find<QToolButton>("SaveBtn").isEnabled());
    SaveTo(QString::fromStdString(path));
    EXPECT_EQ(FileBytes(path),
              shown + quenbrook::kSaveFooterLine + "\r\n" + quenbrook::kMakerHost + "\r\n");
}

// A name pasted with a line break inside shows in the one-line field with the break in it; it
// reaches neither server: the chosen server's lookup fails in its two lines, and the registry
// button says which character it holds. Typed on one line, the name reaches the server.
TEST_F(RdapWindowTest, APastedLineBreakInsideTheNameReachesNoServer) {
    LoopbackWhoisServer whois(Behaviour::Answer("Domain Name: EXAMPLE.TEST\n"));
    ASSERT_NO_FATAL_FAILURE(Open(whois.Port()));
    ChooseLoopbackServer();
    QGuiApplication::clipboard()->setText(QStringLiteral("example.test\r\nhelp"));
    Domain().setFocus();
    Domain().selectAll();
    QTest::keyClick(&Domain(), Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(Domain().text(), QStringLiteral("example.test\r\nhelp"));

    Click("g_infoClick");
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(MemoBytes(), kFailureLines);
    Click("RdapBtn");
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(MemoBytes(),
              "example.test  help is not something to look up: it holds the control character "
              "U+000D, which no query may hold.\r\n");
    EXPECT_EQ(whois.Accepted(), 0u);
    EXPECT_TRUE(registry_.Asked().empty());

    TypeDomain(QStringLiteral("example.test"));
    Click("g_infoClick");
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(MemoBytes(), "Domain Name: EXAMPLE.TEST\r\n");
    EXPECT_EQ(whois.ReceivedQueries(), std::vector<std::string>{"example.test\r\n"});
}

// While an RDAP lookup waits, either press fails at once with the two lines; Stop ends the wait
// and the stopped lookup says so in a line of its own.
TEST_F(RdapWindowTest, StopEndsTheWaitAndPressesMeanwhileFailLikeASecondWhoisLookup) {
    ASSERT_NO_FATAL_FAILURE(Open());
    TypeDomain(QStringLiteral("held.test"));
    Click("RdapBtn");
    ASSERT_TRUE(QTest::qWaitFor([this] { return registry_.Held() == 1; }, kWaitMs));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return Strip().Line()->text() == QStringLiteral("Asking 127.0.0.1..."); },
        kWaitMs))
        << Strip().Line()->text().toStdString();

    for (const char* button : {"RdapBtn", "g_infoClick"}) {
        Click(button);
        EXPECT_EQ(MemoBytes(), kFailureLines) << button;
    }

    QElapsedTimer stopped;
    stopped.start();
    QTest::mouseClick(Strip().StopButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitUntilIdle());
    // Every build: Stop wakes the transfer's wait, which then ends in milliseconds.
    EXPECT_LT(stopped.elapsed(), 1000);
    EXPECT_EQ(MemoBytes(), kFailureLines +
                               "Stopped: the lookup was stopped while the registry's RDAP server "
                               "127.0.0.1 was asked; press the button again to ask anew.\r\n");
}

// Shift+Tab from the domain field reaches the button, and Space asks.
TEST_F(RdapWindowTest, TheKeyboardAloneReachesAndPressesTheButton) {
    ASSERT_NO_FATAL_FAILURE(Open());
    TypeDomain(QStringLiteral("keys.test"));
    ASSERT_EQ(Focused(), "hname");
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(Focused(), "RdapBtn");
    Press(Qt::Key_Space);
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(MemoBytes(), Expected("keys.test"));
    Press(Qt::Key_Tab);
    EXPECT_EQ(Focused(), "hname");
}

TEST_F(RdapWindowTest, ClosingWhileAnRdapLookupWaitsTakesLessThanASecond) {
    ASSERT_NO_FATAL_FAILURE(Open());
    TypeDomain(QStringLiteral("held.test"));
    Click("RdapBtn");
    ASSERT_TRUE(QTest::qWaitFor([this] { return registry_.Held() == 1; }, kWaitMs));

    QElapsedTimer closing;
    closing.start();
    Form1().close();
    Close();
    // Every build, like the Stop above.
    EXPECT_LT(closing.elapsed(), 1000);
}

// The note comes after a WHOIS lookup that ended in the two lines or an empty answer, and goes
// with the next lookup, whichever it is.
TEST_F(RdapWindowTest, AWhoisLookupWithNothingToReadSuggestsRdap) {
    struct Case {
        const char* name;
        std::optional<Behaviour> whois;  // none: the port refuses
        bool note;
    };
    const Case cases[] = {
        {"answer", Behaviour::Answer("Domain Name: EXAMPLE.TEST\n"), false},
        {"empty answer", Behaviour::Answer(""), true},
        {"refused", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<LoopbackWhoisServer> server;
        if (c.whois) {
            server.emplace(*c.whois);
        }
        ASSERT_NO_FATAL_FAILURE(Open(server ? server->Port() : quenbrook::test::RefusedPort()));
        ChooseLoopbackServer();
        const QString description = Find<QToolButton>("RdapBtn").accessibleDescription();
        EXPECT_FALSE(NoteShown());

        Click("g_infoClick");
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_EQ(NoteShown(), c.note);
        EXPECT_EQ(Find<QToolButton>("RdapBtn").accessibleDescription().startsWith(
                      Find<QLabel>("RdapNote").text()),
                  c.note);

        Click("RdapBtn");
        EXPECT_FALSE(NoteShown());
        EXPECT_EQ(Find<QToolButton>("RdapBtn").accessibleDescription(), description);
        ASSERT_TRUE(WaitUntilIdle());
        EXPECT_FALSE(NoteShown());
    }
}

// Hosts reach the strip from bootstrap files and answers: markup in one is shown as typed.
TEST_F(RdapWindowTest, ServerTextIsNeverReadAsMarkup) {
    ASSERT_NO_FATAL_FAILURE(Open());
    const std::string host = "<a href=\"x\"><b>evil</b></a>";
    Strip().ShowProgress(quenbrook::LookupProgress{quenbrook::LookupPhase::Asking, host, 0});
    QLabel& line = *Strip().Line();
    ASSERT_TRUE(Qt::mightBeRichText(line.text()));
    EXPECT_EQ(line.text(), QStringLiteral("Asking %1...").arg(QString::fromStdString(host)));
    for (QLabel* label : {&line, &Find<QLabel>("RdapNote")}) {
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->objectName().toStdString();
        EXPECT_FALSE(label->openExternalLinks());
    }
}

// Nothing on the lookup page covers another control, whichever of them shows. The note on cut
// lines takes the busy strip's place, as the two never show together (AnswerShapesTest).
TEST_F(RdapWindowTest, NoControlOfTheLookupPageOverlapsAnother) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto& page = Find<QWidget>("TabSheet1");
    const QList<QWidget*> controls = page.findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    ASSERT_GE(controls.size(), 9);
    for (const QWidget* control : controls) {
        EXPECT_TRUE(page.rect().contains(control->geometry()))
            << control->objectName().toStdString();
        for (const QWidget* other : controls) {
            const QSet<QString> pair{control->objectName(), other->objectName()};
            if (control != other && pair != QSet<QString>{"BusyStrip1", "CutNote"}) {
                EXPECT_FALSE(control->geometry().intersects(other->geometry()))
                    << control->objectName().toStdString() << " and "
                    << other->objectName().toStdString();
            }
        }
    }
}

}  // namespace
