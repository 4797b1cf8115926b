/*
 * Checks QtBackgroundRunner, which runs each job given to Run on another thread and then calls its
 * completion on the runner's own thread through events posted to the runner. Pending counts each
 * run from Run until its completion has returned, so a completion still sees itself counted.
 * WaitForAll waits for the jobs only, and the completions stay posted until the event loop
 * delivers them. A runner destroyed first drops the completions still posted, and a job that
 * throws still gets its completion.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "adapters/QtBackgroundRunner.h"

namespace quenbrook::ui {
namespace {

using namespace std::chrono_literals;

// The completion reads the job's flag and Pending while it runs: the job has finished by then, and
// Pending is still 1, not 0.
TEST(QtBackgroundRunnerTest, RunsTheJobAwayAndTheCompletionBackHome) {
    QtBackgroundRunner runner;
    std::atomic<bool> jobDone = false;
    std::thread::id jobThread;
    std::thread::id completionThread;
    bool jobDoneBeforeCompletion = false;
    int pendingDuringCompletion = -1;
    runner.Run(
        [&] {
            jobThread = std::this_thread::get_id();
            jobDone = true;
        },
        [&] {
            completionThread = std::this_thread::get_id();
            jobDoneBeforeCompletion = jobDone;
            pendingDuringCompletion = runner.Pending();
        });
    EXPECT_EQ(runner.Pending(), 1);
    // The retry loop spins the event loop, which is what delivers the posted completion; without
    // it Pending would stay at 1.
    QTRY_COMPARE_WITH_TIMEOUT(runner.Pending(), 0, 5000);
    EXPECT_NE(jobThread, std::this_thread::get_id());
    EXPECT_EQ(completionThread, std::this_thread::get_id());
    EXPECT_TRUE(jobDoneBeforeCompletion);
    EXPECT_EQ(pendingDuringCompletion, 1);
}

TEST(QtBackgroundRunnerTest, RunsASecondJobWhileTheFirstWaits) {
    QtBackgroundRunner runner;
    std::promise<void> secondStarted;
    std::future<void> started = secondStarted.get_future();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool firstSawSecond = false;
    std::vector<int> completed;
    // The first job waits up to five seconds for the second one to start, so firstSawSecond holds
    // only if the two jobs run at the same time.
    runner.Run([&] { firstSawSecond = started.wait_for(5s) == std::future_status::ready; },
               [&] { completed.push_back(1); });
    runner.Run(
        [&] {
            secondStarted.set_value();
            released.wait_for(5s);
        },
        [&] { completed.push_back(2); });
    EXPECT_EQ(runner.Pending(), 2);
    // The second job is held until release is set, so only the first completion arrives and
    // Pending falls from 2 to 1.
    QTRY_COMPARE_WITH_TIMEOUT(completed.size(), 1u, 5000);
    EXPECT_EQ(completed.front(), 1);
    EXPECT_TRUE(firstSawSecond);
    EXPECT_EQ(runner.Pending(), 1);
    release.set_value();
    QTRY_COMPARE_WITH_TIMEOUT(runner.Pending(), 0, 5000);
    EXPECT_EQ(completed, (std::vector<int>{1, 2}));
}

TEST(QtBackgroundRunnerTest, WaitForAllJoinsAndLeavesCompletionsQueued) {
    QtBackgroundRunner runner;
    std::atomic<int> finishedJobs = 0;
    int completions = 0;
    for (int i = 0; i < 3; ++i) {
        runner.Run(
            [&] {
                std::this_thread::sleep_for(50ms);
                ++finishedJobs;
            },
            [&] { ++completions; });
    }
    // Three jobs of 50 ms each have all finished once WaitForAll returns, yet no completion has
    // run and all three are still pending.
    runner.WaitForAll();
    EXPECT_EQ(finishedJobs, 3);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(runner.Pending(), 3);
    // Delivering the runner's posted events runs the three completions at once, and Pending goes
    // from 3 to 0.
    QCoreApplication::sendPostedEvents(&runner);
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(runner.Pending(), 0);
}

TEST(QtBackgroundRunnerTest, DropsCompletionsOfADestroyedRunner) {
    int completions = 0;
    std::atomic<bool> jobDone = false;
    {
        QtBackgroundRunner runner;
        runner.Run(
            [&] {
                std::this_thread::sleep_for(50ms);
                jobDone = true;
            },
            [&] { ++completions; });
    }
    // The job must have finished once the runner's scope ends, and its completion, already posted,
    // must never run afterwards.
    EXPECT_TRUE(jobDone);
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(completions, 0);
}

TEST(QtBackgroundRunnerTest, SurvivesAJobThatThrows) {
    QtBackgroundRunner runner;
    bool completed = false;
    // The throwing job's completion still runs and Pending still returns to 0.
    runner.Run([] { throw std::runtime_error("lost"); }, [&] { completed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(completed, 5000);
    QTRY_COMPARE_WITH_TIMEOUT(runner.Pending(), 0, 5000);
}

}  // namespace
}  // namespace quenbrook::ui
