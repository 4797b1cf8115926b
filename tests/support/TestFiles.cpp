/*
 * Reads a whole file in binary mode into a string, returning nullopt when opening fails.
 */
#include "TestFiles.h"

#include <fstream>
#include <iterator>

namespace quenbrook::test {

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace quenbrook::test
