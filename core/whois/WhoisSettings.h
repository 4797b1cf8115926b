#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>

namespace quenbrook {

// How an exchange talks to its server. The defaults are WHOIS's port and a time-out that waits
// out a slow registry; another port and a shorter wait suit a server of the caller's own.
struct WhoisSettings {
    std::uint16_t port = 43;
    std::chrono::milliseconds connectTimeout{120'000};
    // Once connected, the longest the server may send nothing. Zero waits as long as the
    // server keeps the connection, as the chosen-server lookup does. Past it, an exchange that has
    // received nothing fails as timed out, and one that has ends with what arrived, as a stop
    // would end it.
    std::chrono::milliseconds silenceTimeout{0};
    // The longest the whole exchange may take, from the first step to the close. Zero waits as
    // long as the server keeps sending, as the chosen-server lookup does: a server that sends a
    // byte now and then never falls silent. Past it, an exchange that has received nothing
    // fails as timed out, and one that has ends with what arrived.
    std::chrono::milliseconds totalTimeout{0};
    std::size_t receiveSize = 32'768;
    // No WHOIS answer comes near this; a server that streams forever must not take the
    // tool's memory with it.
    std::size_t answerLimit = std::size_t{64} * 1024 * 1024;
};

}  // namespace quenbrook
