#pragma once

#include <cstddef>
#include <string>

namespace quenbrook::test {

// Every byte value from 0 to 255, `repeats` times over.
std::string EveryByte(int repeats);

// Bytes that differ from one position to the next, so that a lost, repeated or reordered
// piece changes the result.
std::string Pattern(std::size_t size);

}  // namespace quenbrook::test
