// The runner's hand-over of work done on a worker, such as a lookup's progress, to the thread
// that owns it.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>
#include <vector>

#include "adapters/QtBackgroundRunner.h"

namespace quenbrook::ui {
namespace {

TEST(QtBackgroundRunnerPostTest, RunsPostedTasksOnTheOwnersThreadInOrder) {
    QtBackgroundRunner runner;
    std::vector<int> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i) {
            runner.Post([&ran, &threads, i] {
                ran.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
        }
    });
    worker.join();
    EXPECT_TRUE(ran.empty()) << "a posted task waits for the owner's event loop";

    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
}

// A lookup's last progress may still be queued when its window goes; it must not run then.
TEST(QtBackgroundRunnerPostTest, DropsTasksPostedToADestroyedRunner) {
    bool ran = false;
    {
        QtBackgroundRunner runner;
        runner.Post([&ran] { ran = true; });
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace quenbrook::ui
