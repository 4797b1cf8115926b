#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

namespace quenbrook::test {

// `piece` over and over, the last copy cut, until the bytes are exactly `size` long: the
// answers at a cap that the window tests and the bench send.
inline std::string Repeated(std::string_view piece, std::size_t size) {
    std::string bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        bytes.append(piece.substr(0, std::min(piece.size(), size - bytes.size())));
    }
    return bytes;
}

}  // namespace quenbrook::test
