// The main window under the two waits a user can least wait out: closing it while a lookup
// hangs, and pressing "Domain Whois" again and again meanwhile.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "FailureLines.h"
#include "LoopbackWhoisServer.h"
#include "MainWindowFixture.h"
#include "Unit1.h"
#include "Unit2.h"
#include "lookup/Lookup.h"
#include "widgets/BusyStrip.h"

namespace {

using namespace std::chrono_literals;
using quenbrook::test::Behaviour;
using quenbrook::test::LoopbackWhoisServer;

constexpr int kWaitMs = quenbrook::test::kWindowWaitMs;
using quenbrook::test::kFailureLines;

// The threads of the program's own. Qt's global pool keeps its idle threads ("Thread (pooled)")
// for half a minute and starts them for work of its own at moments that vary from run to run
// (under ThreadSanitizer one outlived the window in most runs), so those are not counted; nor is
// a thread that ends while it is being counted.
std::size_t ProgramThreads() {
    std::size_t count = 0;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name != "Thread (pooled)") {
            ++count;
        }
    }
    return count;
}

class ProofWindowTest : public quenbrook::test::MainWindowFixture {
protected:
    // Qt starts threads of its own the first time a window is shown; one window opened and
    // closed before the counting keeps those out of the figures.
    static void SetUpTestSuite() {
        const quenbrook::test::WindowDriver warmUp;
        warmUp.Show();
        warmUp.Form1().close();
        QCoreApplication::processEvents();
    }

    TForm1& Open(std::uint16_t port) {
        TForm1& window = MainWindowFixture::Open(port);
        ChooseLoopbackServer();
        return window;
    }

    bool Busy() const { return Strip().isVisible(); }
    QString BusyLine() const { return Strip().Line()->text(); }
};

// The application's own way out: the event loop ends when the last window closes. It must end
// within a second although the server never answers, and nothing the lookup started may outlive
// it or reach the window afterwards.
TEST_F(ProofWindowTest, ClosingWhileALookupWaitsEndsTheRunWithinASecondAndLeavesNoThread) {
    struct Wait {
        const char* name;
        bool connecting;
    };
    for (const Wait wait : {Wait{"receiving", false}, Wait{"connecting", true}}) {
        SCOPED_TRACE(wait.name);
        std::optional<LoopbackWhoisServer> server;
        std::optional<quenbrook::test::UnansweredListener> silent;
        if (wait.connecting) {
            silent.emplace();
        } else {
            server.emplace(Behaviour::HoldOpen("part of an answer\n"));
        }
        const std::size_t threadsBefore = ProgramThreads();
        Open(wait.connecting ? silent->Port() : server->Port());
        ClickLookup();
        if (wait.connecting) {
            ASSERT_TRUE(QTest::qWaitFor(
                [this] { return BusyLine().startsWith(QStringLiteral("Connecting")); }, kWaitMs));
        } else {
            ASSERT_TRUE(server->WaitForQueries(1, 5s));
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return Busy(); }, kWaitMs));
        EXPECT_GT(ProgramThreads(), threadsBefore);

        QElapsedTimer clock;
        QTimer::singleShot(50, &Form1(), [this, &clock] {
            clock.start();
            Form1().close();
        });
        // A run that does not end by itself is ended here, and then fails on its time.
        QTimer guard;
        guard.setSingleShot(true);
        QObject::connect(&guard, &QTimer::timeout, qApp, &QCoreApplication::quit);
        guard.start(kWaitMs);
        EXPECT_EQ(QApplication::exec(), 0);
        // Every build: closing takes milliseconds, a sanitizer build's included.
        EXPECT_LT(clock.elapsed(), 1000);
        EXPECT_TRUE(guard.isActive()) << "the event loop did not end when the window closed";

        Close();
        // Whatever the lookup queued for the window is dropped with it.
        QTest::qWait(100);
        EXPECT_TRUE(QTest::qWaitFor([&] { return ProgramThreads() == threadsBefore; }, 1000))
            << ProgramThreads() << " threads, " << threadsBefore << " before";
    }
}

// Every press while the first lookup waits fails at once and leaves exactly the two failure
// lines, whether the presses come one by one or all before the window gets to anything else;
// the waiting lookup's answer then replaces them, and no press reached the server.
TEST_F(ProofWindowTest, TwentyPressesWhileALookupWaitsShowTheFailureLinesThenTheFirstAnswer) {
    struct Pace {
        const char* name;
        bool burst;
    };
    for (const Pace pace : {Pace{"one by one", false}, Pace{"in a burst", true}}) {
        SCOPED_TRACE(pace.name);
        LoopbackWhoisServer server(Behaviour::HoldOpen("held answer\n"));
        Open(server.Port());
        ClickLookup();
        ASSERT_TRUE(server.WaitForQueries(1, 5s));

        for (int press = 0; press < 20; ++press) {
            ClickLookup();
            if (!pace.burst) {
                ASSERT_TRUE(
                    QTest::qWaitFor([this] { return MemoBytes() == kFailureLines; }, kWaitMs))
                    << "press " << press << ": " << MemoBytes();
            }
        }
        // Time for every press's outcome to come in, however late.
        QTest::qWait(300);
        EXPECT_EQ(MemoBytes(), kFailureLines);
        EXPECT_TRUE(Busy());
        EXPECT_EQ(server.Accepted(), 1U);

        server.Release();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Busy(); }, kWaitMs));
        EXPECT_EQ(MemoBytes(), "held answer\r\n");
        EXPECT_EQ(server.Accepted(), 1U);
        Close();
    }
}

}  // namespace
