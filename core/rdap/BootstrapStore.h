#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "rdap/BootstrapIndex.h"
#include "rdap/RdapBootstrap.h"

namespace quenbrook {

class RdapTransfer;

// Where one of IANA's bootstrap registries lives, the copy built into the program, and how its
// keys match: dns.json here; ipv4.json, ipv6.json and asn.json are sources of the same kind.
struct BootstrapSource {
    std::string url;
    std::string_view builtIn;
    BootstrapIndexMaker makeIndex;
};

// The built-in copy of one bootstrap registry and, once asked, IANA's current one: asked once,
// kept in memory only, and used when it is newer. One lookup at a time touches a store.
class BootstrapStore {
public:
    explicit BootstrapStore(BootstrapSource source);

    // The first call asks for the current file; later calls return at once. A stop while
    // asking ends the call with RdapError (Stopped) and leaves the asking to the next call; any
    // other failure leaves the built-in copy in use.
    void Refresh(RdapTransfer& transfer, std::chrono::milliseconds timeout);
    // False until Refresh has had its answer (or its failure): then it never asks again.
    bool Asked() const { return asked_; }

    const RdapBootstrap& Current() const { return live_ ? *live_ : builtIn_; }

    // For a message saying that no service serves a key: when the current file never came,
    // " (judged from the built-in list of <date>, as IANA's current list could not be had)";
    // empty when it came, whether or not it was newer.
    std::string JudgedFromBuiltIn() const;

private:
    BootstrapSource source_;
    RdapBootstrap builtIn_;
    bool asked_ = false;
    bool liveHad_ = false;
    std::optional<RdapBootstrap> live_;
};

}  // namespace quenbrook
