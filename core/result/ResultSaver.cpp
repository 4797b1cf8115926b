#include "result/ResultSaver.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>

#include "MakerInfo.h"
#include "result/DialogFilter.h"

namespace quenbrook {

namespace {

// Where the dialog's answer is relative, the message still names the whole path. Symlinks stay
// as the user chose them: the message names what they picked, not where it leads.
std::string FullPathOf(const std::string& path) {
    if (!path.empty() && path.front() == '/') {
        return path;
    }
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::current_path(error);
    if (error) {
        return path;
    }
    return (folder / path).string();
}

// The error box adds the final full stop itself, so the system's text must not bring one.
std::string ReasonOf(int error) {
    std::string reason = std::generic_category().message(error);
    while (!reason.empty()) {
        const auto last = static_cast<unsigned char>(reason.back());
        if (last > ' ' && last != '.' && last != 0x7F) {
            break;
        }
        reason.pop_back();
    }
    return reason;
}

SaveError CannotCreate(const std::string& path, int error) {
    return SaveError("Cannot create file \"" + FullPathOf(path) + "\". " + ReasonOf(error));
}

// A dangling symlink or a folder counts as existing: the save never puts a file behind either.
bool NameIsTaken(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Zero on success, otherwise the errno of the failure.
int WriteAll(const FileCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = calls.write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            const int error = errno;
            if (error == EINTR) {
                continue;
            }
            return error != 0 ? error : EIO;
        }
        // A regular file that takes nothing of a non-empty write has no room left.
        if (written == 0) {
            return ENOSPC;
        }
        const auto count = static_cast<std::size_t>(written);
        bytes.remove_prefix(count < bytes.size() ? count : bytes.size());
    }
    return 0;
}

}  // namespace

FileCalls SystemFileCalls() {
    return FileCalls{
        [](const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); },
        [](int fd, const void* data, std::size_t size) { return ::write(fd, data, size); },
        [](int fd) { return ::close(fd); },
    };
}

void SetUpSaveDialog(SaveDialog& dialog) {
    dialog.SetFilter(ParseDialogFilter(kSaveDialogFilter));
    dialog.SetDefaultExt(kSaveDialogDefaultExt);
}

ResultSaver::ResultSaver(ResultText& result, SaveDialog& dialog, FileCalls calls)
    : result_(result), dialog_(dialog), calls_(std::move(calls)) {}

void ResultSaver::SaveResults() {
    result_.AppendLine(kSaveFooterLine);
    result_.AppendLine(kMakerHost);
    // The dialog runs an event loop of its own, in which a lookup's answer may arrive and replace
    // the text: what is written is the text of the press, footer included.
    const std::string stamped = result_.Text();
    const std::optional<std::string> chosen = dialog_.Execute(lastName_);
    if (!chosen) {
        return;
    }
    lastName_ = *chosen;
    if (NameIsTaken(*chosen)) {
        throw SaveError(kFileExistsMessage);
    }
    WriteNewFile(*chosen, stamped);
}

// Created exclusively, so that a file another program puts there after the check above is
// refused like any existing one instead of being replaced. A file that could not be written to
// the end is removed: a cut-off copy must not pass for the result.
void ResultSaver::WriteNewFile(const std::string& path, const std::string& text) const {
    const int fd =
        calls_.open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) {
        const int error = errno;
        if (error == EEXIST) {
            throw SaveError(kFileExistsMessage);
        }
        throw CannotCreate(path, error);
    }
    int error = WriteAll(calls_, fd, text);
    if (calls_.close(fd) != 0 && error == 0) {
        error = errno != 0 ? errno : EIO;
    }
    if (error != 0) {
        ::unlink(path.c_str());
        throw CannotCreate(path, error);
    }
}

}  // namespace quenbrook
