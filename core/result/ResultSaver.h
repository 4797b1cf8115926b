#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

#include "result/ResultText.h"
#include "result/SaveDialog.h"

namespace quenbrook {

inline constexpr const char* kSaveFooterLine = "Created by Quenbrook";
inline constexpr const char* kFileExistsMessage = "File already exists. Cannot overwrite.";

// A save refused or failed, with the text for the error box, which adds a missing full stop.
class SaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The system calls a save makes on the new file, with errno set on failure as the system sets
// it. Any of them can be replaced, for instance by one that fails as a full disk does.
struct FileCalls {
    std::function<int(const char* path, int flags, mode_t mode)> open;
    std::function<ssize_t(int fd, const void* data, std::size_t size)> write;
    std::function<int(int fd)> close;
};

FileCalls SystemFileCalls();

// What the window's creation handler does to the dialog, once, before the first save.
void SetUpSaveDialog(SaveDialog& dialog);

// The action behind "Save Results": stamps the result text with the footer, asks for a name and
// writes the text to a new file. Refusals and failures are thrown as SaveError; whatever
// happens, the footer stays in the result text.
class ResultSaver {
public:
    ResultSaver(ResultText& result, SaveDialog& dialog, FileCalls calls = SystemFileCalls());

    void SaveResults();

private:
    void WriteNewFile(const std::string& path, const std::string& text) const;

    ResultText& result_;
    SaveDialog& dialog_;
    FileCalls calls_;
    std::string lastName_;
};

}  // namespace quenbrook
