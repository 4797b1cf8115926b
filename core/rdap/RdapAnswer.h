#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace quenbrook {

// One RDAP answer as it arrived, parsed once: the client hands over only a domain's record,
// but the renderer takes any JSON value at all, as a hostile server may shape it.
struct RdapRecord {
    std::string url;          // the URL asked
    std::string answeredUrl;  // where the last redirect led; equal to url without redirects
    nlohmann::json document;
    // Asked over plain http (IANA lists a few registries so): anyone on the way could read or
    // change the answer, and the text says so.
    bool plainHttp = false;
};

// What a lookup found: the registry's record and, where the registry links to one, the
// registrar's. A registrar hop that failed leaves registrar empty and says why.
struct RdapAnswer {
    std::string name;  // the A-label name asked for
    RdapRecord registry;
    std::string registrarUrl;  // the related link followed; empty when there was none to follow
    std::optional<RdapRecord> registrar;
    std::string registrarFailure;  // one plain sentence, single-byte, when the hop failed
    // The hop failed because the lookup was stopped while the registrar was asked: the
    // registry's part is all there is, and the owner has asked to be done with it.
    bool registrarStopped = false;
};

}  // namespace quenbrook
