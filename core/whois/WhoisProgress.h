#pragma once

#include <cstdint>
#include <string>

namespace quenbrook {

enum class WhoisPhase { Resolving, Connecting, Receiving };

// What a waiting exchange is doing, for a busy indicator.
struct WhoisProgress {
    WhoisPhase phase = WhoisPhase::Resolving;
    std::string host;
    std::uint64_t bytesReceived = 0;
};

}  // namespace quenbrook
