/*
 * Checks how ResultSaver writes the result text through injectable FileCalls, so tests can force
 * short, interrupted and failing writes and a failing close. Every press first appends a footer to
 * the result text, even when it is cancelled or refused. It then asks the dialog for a name,
 * offering the last name the dialog returned. A name already taken is refused, and a file that
 * could not be written to the end is removed. Errors arrive as SaveError, and their messages are
 * compared word for word.
 */
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "FailureLines.h"
#include "FakeInMemoryStorage.h"
#include "FakeSaveDialog.h"
#include "MakerInfo.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "result/FilterChoice.h"
#include "result/ResultSaver.h"
#include "result/ResultText.h"

namespace quenbrook {
namespace {

namespace fs = std::filesystem;
using test::FakeSaveDialog;
using test::ReadFile;

// Binary mode, so the bytes reach the disk unchanged.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Sorted, so comparing folder contents does not depend on directory order.
std::vector<std::string> NamesIn(const std::string& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

const std::string kHost = kMakerHost;
// The footer expected when the text already ends in CRLF, or is empty: it closes with its own
// CRLF.
const std::string kFooterAfterBreak = "Created by Quenbrook\r\n" + kHost + "\r\n";

class SaveTest : public ::testing::Test {
protected:
    // The text as the result area holds it, edited by the user or filled by a lookup.
    void SetText(const std::string& text) { storage_.SetText(text); }
    std::string Text() const { return result_.Text(); }

    // ADD_FAILURE is non-fatal, so a loop carries on, comparing an empty message against the
    // expected one.
    std::string SaveExpectingError(ResultSaver& saver) {
        try {
            saver.SaveResults();
        } catch (const SaveError& error) {
            return error.what();
        }
        ADD_FAILURE() << "the save raised no error";
        return {};
    }

    test::TempDir dir_;
    test::FakeInMemoryStorage storage_;
    int changes_ = 0;
    // changes_ counts the result's change callback. The cancel test expects it to reach exactly 2.
    ResultText result_{storage_, [this] { ++changes_; }};
    FakeSaveDialog dialog_;
    ResultSaver saver_{result_, dialog_};
};

TEST(SaveDialogSetUp, GivesTheDialogItsFilterAndDefaultExtension) {
    FakeSaveDialog dialog;
    SetUpSaveDialog(dialog);
    EXPECT_EQ(dialog.filter, (std::vector<FilterChoice>{{"Text files (*.txt)", {"*.TXT"}},
                                                        {"Any file (*.*)", {"*.*"}}}));
    EXPECT_EQ(dialog.defaultExt, "txt");
}

struct WrittenCase {
    const char* name;
    std::string text;
    std::string file;
};

// All 128 bytes from 0x80 to 0xFF, so any re-encoding by the save would show up in the comparison.
std::string HighBytes() {
    std::string bytes;
    for (int c = 0x80; c <= 0xFF; ++c) {
        bytes.push_back(static_cast<char>(c));
    }
    return bytes;
}

// A text that does not end in CRLF gets "\r\n" plus a footer with no final CRLF; a text that does
// gets kFooterAfterBreak. The result area must then match the file exactly.
TEST_F(SaveTest, WritesTheResultTextWithItsFooterByteForByte) {
    const WrittenCase cases[] = {
        {"no break at the end", "Domain: a\r\n" + HighBytes() + "\r\nend",
         "Domain: a\r\n" + HighBytes() + "\r\nend\r\nCreated by Quenbrook\r\n" + kHost},
        {"break at the end", "Domain: a\r\n\r\n", "Domain: a\r\n\r\n" + kFooterAfterBreak},
        {"lookup failure lines", test::kFailureLines, test::kFailureLines + kFooterAfterBreak},
        {"empty", "", kFooterAfterBreak},
    };
    for (const WrittenCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.File(std::string(c.name) + ".txt");
        SetText(c.text);
        dialog_.answers = {path};
        saver_.SaveResults();
        EXPECT_EQ(ReadFile(path), c.file);
        EXPECT_EQ(Text(), c.file);
    }
}

// Cancelling still appends the footer, but no file is created, and the first press offers an empty
// name.
TEST_F(SaveTest, CancelKeepsTheFooterAndWritesNothing) {
    SetText("answer\r\n");
    dialog_.answers = {std::nullopt};
    saver_.SaveResults();
    EXPECT_EQ(Text(), "answer\r\n" + kFooterAfterBreak);
    EXPECT_EQ(changes_, 2);
    EXPECT_EQ(dialog_.offered, std::vector<std::string>{""});
    EXPECT_TRUE(NamesIn(dir_.Path()).empty());
}

// A dangling symlink and a directory count as taken too. Afterwards the folder's names, the file's
// bytes, the link and the empty folder must all be exactly as before.
TEST_F(SaveTest, RefusesEveryNameThatIsTaken) {
    WriteFile(dir_.File("existing.txt"), "someone else's");
    fs::create_symlink(dir_.File("nowhere.txt"), dir_.File("dangling.txt"));
    fs::create_directory(dir_.File("folder.txt"));
    const std::vector<std::string> before = NamesIn(dir_.Path());

    for (const char* name : {"existing.txt", "dangling.txt", "folder.txt"}) {
        SCOPED_TRACE(name);
        SetText("answer\r\n");
        dialog_.answers = {dir_.File(name)};
        EXPECT_EQ(SaveExpectingError(saver_), "File already exists. Cannot overwrite.");
        EXPECT_EQ(Text(), "answer\r\n" + kFooterAfterBreak);
    }
    EXPECT_EQ(NamesIn(dir_.Path()), before);
    EXPECT_EQ(ReadFile(dir_.File("existing.txt")), "someone else's");
    EXPECT_TRUE(fs::is_symlink(dir_.File("dangling.txt")));
    EXPECT_TRUE(fs::is_empty(dir_.File("folder.txt")));
}

// The wrapped open creates the file just before the real open runs, so the refusal has to come
// from the create call itself, not an earlier check.
TEST_F(SaveTest, RefusesAFileCreatedAfterTheCheck) {
    const std::string path = dir_.File("raced.txt");
    FileCalls calls = SystemFileCalls();
    const auto systemOpen = calls.open;
    calls.open = [&](const char* name, int flags, mode_t mode) {
        WriteFile(name, "the other program's");
        return systemOpen(name, flags, mode);
    };
    ResultSaver saver(result_, dialog_, calls);
    dialog_.answers = {path};
    EXPECT_EQ(SaveExpectingError(saver), "File already exists. Cannot overwrite.");
    EXPECT_EQ(ReadFile(path), "the other program's");
}

struct CreateFailureCase {
    const char* name;
    std::string path;
    std::string reason;
};

// Each message joins the quoted path with the system's reason text. A 300-character name is longer
// than a single Linux file name may be.
TEST_F(SaveTest, ReportsANameThatCannotBeCreatedWithTheSystemsReason) {
    WriteFile(dir_.File("plain"), "");
    const CreateFailureCase cases[] = {
        {"missing folder", dir_.File("missing/result.txt"), "No such file or directory"},
        {"file as folder", dir_.File("plain/result.txt"), "Not a directory"},
        {"name too long", dir_.File(std::string(300, 'n') + ".txt"), "File name too long"},
    };
    for (const CreateFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetText("answer");
        dialog_.answers = {c.path};
        EXPECT_EQ(SaveExpectingError(saver_), "Cannot create file \"" + c.path + "\". " + c.reason);
        EXPECT_EQ(Text(), "answer\r\nCreated by Quenbrook\r\n" + kHost);
    }
    EXPECT_EQ(NamesIn(dir_.Path()), std::vector<std::string>{"plain"});
}

// Takes from this thread the privilege to ignore file permissions, which root and the root of a
// user namespace have, and gives it back at the end.
class WithoutPermissionOverride {
public:
    // Version 3 fills two data words. If capget fails nothing changes, and lowered_ stays false,
    // so the destructor restores nothing.
    WithoutPermissionOverride() {
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (syscall(SYS_capget, &header, saved_) != 0) {
            return;
        }
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Both capabilities are below 32, so only word 0's effective set is cleared. The permitted
        // set stays, so the saved sets can be put back afterwards.
        lowered[0].effective &= ~(CAP_TO_MASK(CAP_DAC_OVERRIDE) | CAP_TO_MASK(CAP_DAC_READ_SEARCH));
        lowered_ = syscall(SYS_capset, &header, lowered) == 0;
    }
    ~WithoutPermissionOverride() {
        if (lowered_) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            syscall(SYS_capset, &header, saved_);
        }
    }
    WithoutPermissionOverride(const WithoutPermissionOverride&) = delete;
    WithoutPermissionOverride& operator=(const WithoutPermissionOverride&) = delete;

private:
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// Tries a real exclusive create and removes the probe at once, leaving the folder as it was.
bool CanCreateIn(const std::string& folder) {
    const std::string probe = folder + "/probe";
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

TEST_F(SaveTest, ReportsAFolderWithoutWriteAccess) {
    const std::string folder = dir_.File("read-only");
    fs::create_directory(folder);
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    const WithoutPermissionOverride unprivileged;
    // If the process can still create files despite the permissions, the test is skipped rather
    // than expecting an error that cannot happen.
    if (CanCreateIn(folder)) {
        GTEST_SKIP() << "this process may write where permissions forbid it";
    }
    const std::string path = folder + "/result.txt";
    dialog_.answers = {path};
    EXPECT_EQ(SaveExpectingError(saver_), "Cannot create file \"" + path + "\". Permission denied");
}

// The file as the disk leaves it: the first writes succeed, then one fails.
struct WriteFailureCase {
    const char* name;
    ssize_t lastWrite;  // what the failing write returns
    int error;          // and the errno it leaves
    bool closeFails;
    std::string reason;
};

// The first write takes at most four bytes and every later one fails, or, when closeFails, all
// writes succeed and only close reports EIO. In each case the partly written file must be gone,
// and the reason comes from errno. A write of zero bytes with errno 0 is expected to read "No
// space left on device".
TEST_F(SaveTest, RemovesAFileThatCouldNotBeWrittenToTheEnd) {
    const WriteFailureCase cases[] = {
        {"disk full", -1, ENOSPC, false, "No space left on device"},
        {"input/output error", -1, EIO, false, "Input/output error"},
        {"nothing taken", 0, 0, false, "No space left on device"},
        {"close fails", 0, 0, true, "Input/output error"},
    };
    for (const WriteFailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir_.File("result.txt");
        FileCalls calls = SystemFileCalls();
        const auto systemWrite = calls.write;
        const auto systemClose = calls.close;
        int writes = 0;
        calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
            if (++writes == 1 || c.closeFails) {
                return systemWrite(fd, data, size < 4 ? size : 4);
            }
            errno = c.error;
            return c.lastWrite;
        };
        calls.close = [&](int fd) {
            const int closed = systemClose(fd);
            if (c.closeFails) {
                errno = EIO;
                return -1;
            }
            return closed;
        };
        ResultSaver saver(result_, dialog_, calls);
        SetText("answer");
        dialog_.answers = {path};
        EXPECT_EQ(SaveExpectingError(saver), "Cannot create file \"" + path + "\". " + c.reason);
        EXPECT_GE(writes, 2);
        // symlink_status does not follow links, so no entry of any kind may remain at the path.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        EXPECT_EQ(Text(), "answer\r\nCreated by Quenbrook\r\n" + kHost);
    }
}

// Every third write returns EINTR and the rest take at most five bytes, so the text and footer
// need well over ten calls. The file must still come out whole.
TEST_F(SaveTest, GoesOnAfterShortAndInterruptedWrites) {
    FileCalls calls = SystemFileCalls();
    const auto systemWrite = calls.write;
    int writes = 0;
    calls.write = [&](int fd, const void* data, std::size_t size) -> ssize_t {
        if (++writes % 3 == 0) {
            errno = EINTR;
            return -1;
        }
        return systemWrite(fd, data, size < 5 ? size : 5);
    };
    ResultSaver saver(result_, dialog_, calls);
    const std::string path = dir_.File("result.txt");
    SetText("a longer answer\r\nin two lines");
    dialog_.answers = {path};
    saver.SaveResults();
    EXPECT_EQ(ReadFile(path),
              "a longer answer\r\nin two lines\r\nCreated by Quenbrook\r\n" + kHost);
    EXPECT_GT(writes, 10);
}

// A cancel, a refusal and a save each add a footer, so the saved file holds three. The name
// offered is "" twice, then the refused name, because the cancel gave no name.
TEST_F(SaveTest, EveryPressAddsTheFooterAndOffersTheLastName) {
    const std::string refused = dir_.File("taken.txt");
    const std::string saved = dir_.File("saved.txt");
    WriteFile(refused, "kept");
    SetText("answer\r\n");
    dialog_.answers = {std::nullopt, refused, saved};

    saver_.SaveResults();
    EXPECT_EQ(SaveExpectingError(saver_), "File already exists. Cannot overwrite.");
    saver_.SaveResults();

    const std::string expected =
        "answer\r\n" + kFooterAfterBreak + kFooterAfterBreak + kFooterAfterBreak;
    EXPECT_EQ(Text(), expected);
    EXPECT_EQ(ReadFile(saved), expected);
    EXPECT_EQ(ReadFile(refused), "kept");
    EXPECT_EQ(dialog_.offered, (std::vector<std::string>{"", "", refused}));
}

TEST_F(SaveTest, OffersTheNameOfTheLastSaveAgain) {
    const std::string first = dir_.File("first.txt");
    dialog_.answers = {first, std::nullopt};
    saver_.SaveResults();
    saver_.SaveResults();
    EXPECT_EQ(dialog_.offered, (std::vector<std::string>{"", first}));
}

// Changes the working folder for one test.
class InFolder {
public:
    // The previous folder is saved before the change and restored in the destructor.
    explicit InFolder(const std::string& folder) : previous_(fs::current_path()) {
        fs::current_path(folder);
    }
    ~InFolder() { fs::current_path(previous_); }
    InFolder(const InFolder&) = delete;
    InFolder& operator=(const InFolder&) = delete;

private:
    fs::path previous_;
};

// The error names the canonical folder joined with the relative name. The failed first press has
// already appended one footer, so the file holds two.
TEST_F(SaveTest, ResolvesARelativeNameAgainstTheWorkingFolder) {
    const InFolder here(dir_.Path());
    const std::string folder = fs::canonical(dir_.Path()).string();
    SetText("answer\r\n");
    dialog_.answers = {"sub/result.txt", "result.txt"};
    EXPECT_EQ(SaveExpectingError(saver_),
              "Cannot create file \"" + folder + "/sub/result.txt\". No such file or directory");
    saver_.SaveResults();
    EXPECT_EQ(ReadFile(folder + "/result.txt"),
              "answer\r\n" + kFooterAfterBreak + kFooterAfterBreak);
}

}  // namespace
}  // namespace quenbrook
