/*
 * Builds deterministic test byte strings: repeated runs of all 256 values, and a pseudo-random
 * sequence from a fixed seed.
 */
#include "TestBytes.h"

#include <cstdint>

namespace quenbrook::test {

std::string EveryByte(int repeats) {
    std::string bytes;
    // A repeats value of zero or less gives an empty string.
    for (int round = 0; round < repeats; ++round) {
        for (int value = 0; value < 256; ++value) {
            bytes.push_back(static_cast<char>(value));
        }
    }
    return bytes;
}

std::string Pattern(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 0x2545F491;
    for (char& byte : bytes) {
        state = state * 1103515245U + 12345U;
        // Only the top byte of each 32-bit state becomes output.
        byte = static_cast<char>(state >> 24);
    }
    return bytes;
}

}  // namespace quenbrook::test
