#pragma once

#include <cstdint>
#include <string>

namespace quenbrook {

enum class RdapPhase {
    Bootstrap,   // asking IANA for its current list of RDAP servers
    Connecting,  // resolving, connecting and the TLS handshake with an RDAP server
    Receiving,   // the server has begun to answer
};

// What a waiting lookup is doing, for a busy indicator. The host changes when the lookup moves
// on from the registry to the registrar; bytes count the current answer's body.
struct RdapProgress {
    RdapPhase phase = RdapPhase::Bootstrap;
    std::string host;
    std::uint64_t bytesReceived = 0;
};

}  // namespace quenbrook
