/*
 * Makes a unique directory with mkdtemp under TMPDIR or /tmp, and on destruction removes it
 * depth-first, restoring owner permissions on the way.
 */
#include "TempDir.h"

#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

namespace quenbrook::test {

namespace {

std::string BaseFolder() {
    const char* tmpdir = std::getenv("TMPDIR");
    // An empty TMPDIR is treated like an unset one.
    std::string base = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
    // Trailing slashes are trimmed but a lone "/" is kept: "/tmp//" becomes "/tmp".
    while (base.size() > 1 && base.back() == '/') {
        base.pop_back();
    }
    return base;
}

void RemoveTree(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    // symlink_status makes a symlink to a directory be removed as a link, not followed into its
    // target.
    if (fs::is_directory(fs::symlink_status(path, error))) {
        // Adding owner rwx first lets the children be listed and unlinked even after a test
        // removed those bits.
        fs::permissions(path, fs::perms::owner_all, fs::perm_options::add, error);
        // Children are collected before any is removed, so the removals never change the directory
        // while it is being iterated.
        std::vector<fs::path> children;
        for (fs::directory_iterator it(path, error), end; !error && it != end;
             it.increment(error)) {
            children.push_back(it->path());
        }
        for (const fs::path& child : children) {
            RemoveTree(child);
        }
    }
    // Errors stay in error_code, so the destructor never throws.
    fs::remove(path, error);
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = BaseFolder() + "/quenbrook-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    RemoveTree(path_);
}

std::string TempDir::File(std::string_view name) const {
    return path_ + "/" + std::string(name);
}

}  // namespace quenbrook::test
