#pragma once

#include <string>

namespace quenbrook {

enum class RdapPhase {
    Bootstrap,   // asking IANA for its current list of RDAP servers
    Connecting,  // resolving, connecting and the TLS handshake with an RDAP server
    Receiving,   // the server has begun to answer
};

// Where an RDAP lookup last was, as its transfer reported it: the failure lines name that host,
// and say whether it was IANA's list or the registry's server. Empty before any server is asked.
struct RdapStepPlace {
    std::string host;
    RdapPhase phase = RdapPhase::Bootstrap;
};

}  // namespace quenbrook
