#pragma once

#include <cstdint>
#include <string>

namespace quenbrook {

// What the busy strip says, whichever way of asking waits: each client maps its own steps onto
// these, so that the strip and the window never learn a protocol.
enum class LookupPhase {
    Resolving,   // "Looking up <host>..."
    Connecting,  // "Connecting to <host>..."
    Asking,      // "Asking <host>...": connected or connecting, no answer yet
    Receiving,   // "Receiving from <host>: <bytes>"
};

// The host changes as a lookup moves from one server to the next; bytes count the current
// server's answer.
struct LookupProgress {
    LookupPhase phase = LookupPhase::Asking;
    std::string host;
    std::uint64_t bytesReceived = 0;

    bool operator==(const LookupProgress&) const = default;
};

}  // namespace quenbrook
