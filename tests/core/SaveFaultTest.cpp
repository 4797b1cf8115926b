#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "FakeInMemoryStorage.h"
#include "FakeSaveDialog.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "result/ResultSaver.h"
#include "result/ResultText.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;

bool Exists(const char* path) {
    struct stat status {};
    return ::lstat(path, &status) == 0;
}

// Another program creating the same name while a save runs, on a thread of its own and with no
// hand-shake: whoever creates the file first keeps it, the other is refused, and the file then
// holds exactly the winner's bytes. The save's own pause between its check and its create
// widens the window so that the other thread lands inside it in a good share of the rounds.
TEST(SaveFaultTest, AFileAnotherThreadCreatesDuringTheSaveIsNeverReplaced) {
    constexpr int kRounds = 200;
    const std::string theirs = "the other program's";
    test::TempDir dir;
    test::FakeInMemoryStorage storage;
    ResultText result(storage, {});
    test::FakeSaveDialog dialog;
    FileCalls calls = SystemFileCalls();
    const auto systemOpen = calls.open;
    int inTheWindow = 0;
    calls.open = [&](const char* name, int flags, mode_t mode) {
        std::this_thread::sleep_for(300us);
        inTheWindow += Exists(name) ? 1 : 0;
        return systemOpen(name, flags, mode);
    };
    ResultSaver saver(result, dialog, calls);

    int savesWon = 0;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        const std::string path = dir.File("race" + std::to_string(round) + ".txt");
        dialog.answers = {path};
        storage.SetText("answer " + std::to_string(round) + "\r\n");
        std::atomic<bool> go{false};
        bool theyCreated = false;
        std::thread other([&] {
            while (!go) {
                std::this_thread::yield();
            }
            std::this_thread::sleep_for(std::chrono::microseconds(60 * (round % 10)));
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
            if (fd >= 0) {
                theyCreated = true;
                [[maybe_unused]] const auto written = ::write(fd, theirs.data(), theirs.size());
                ::close(fd);
            }
        });
        go = true;
        bool saved = false;
        try {
            saver.SaveResults();
            saved = true;
        } catch (const SaveError& error) {
            EXPECT_STREQ(error.what(), kFileExistsMessage);
        }
        other.join();

        EXPECT_NE(saved, theyCreated);
        EXPECT_EQ(test::ReadFile(path), saved ? result.Text() : theirs);
        savesWon += saved ? 1 : 0;
    }
    EXPECT_GT(inTheWindow, 0) << "the other thread never created the file inside the window";
    EXPECT_GT(savesWon, 0) << "the save never got there first";
}

}  // namespace
}  // namespace quenbrook
