#pragma once

#include <string>
#include <string_view>

namespace quenbrook::test {

// A new, empty folder of its own under $TMPDIR (or /tmp), removed with everything in it when
// the object goes, even where a test took away write or search permission inside it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // The path of `name` inside the folder.
    std::string File(std::string_view name) const;

private:
    std::string path_;
};

}  // namespace quenbrook::test
