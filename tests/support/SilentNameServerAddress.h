#pragma once

#include <cstdint>

namespace quenbrook::test {

// Where the silent name server listens and the preloaded resolver asks: a loopback address of
// its own, and a port above 1023, which a user may bind where the namespace is made by sudo.
inline constexpr const char* kSilentNameServerAddress = "127.0.0.53";
inline constexpr std::uint16_t kSilentNameServerPort = 10053;

}  // namespace quenbrook::test
