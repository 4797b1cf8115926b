#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackRdapServer.h"
#include "LoopbackWhoisServer.h"
#include "TempDir.h"
#include "TestCertificates.h"
#include "number/NumberSettings.h"
#include "rdap/RdapSettings.h"
#include "route/LookupSettings.h"

namespace quenbrook::test {

// Addresses and AS numbers at the regional registries on loopback: IANA's three number files
// and five registries on one HTTPS server, each registry under a path of its own (/arin/,
// /ripe/, /apnic/, /lacnic/, /afrinic/), a sixth on a plain http one (/plain/), and one
// loopback WHOIS server standing in for every registry's port 43. IANA's files send
// 23.0.0.0/8 to ARIN, 193.0.0.0/8 to RIPE, 2400::/12 to APNIC, 27648-28671 to LACNIC,
// 36864-37887 to AFRINIC and 1-1876 to ARIN; 45.0.0.0/8 to the plain registry only, 46.0.0.0/8
// to a refused https base with the plain one beside it, as IANA lists ARIN, and 64000-64100 to
// a refused base only. A registry answers 404 for every path it was given no answer for.
class LoopbackNumberWorld {
public:
    struct Request {
        std::string path;
        std::string accept;
    };

    LoopbackNumberWorld();

    // Before Start: what a registry path answers; "redirect <path or URL>" sends a 302.
    void Answer(const std::string& path, std::string body);
    // Before Start: the first request for `what` ("bootstrap" or a path) waits until Release.
    void HoldOn(std::string what) { holdOn_ = std::move(what); }
    void Start();

    LoopbackRdapServer& Server() { return server_; }
    LoopbackWhoisServer& Whois() { return whois_; }
    std::string Origin() const { return server_.Origin(); }

    // The registries' requests since the last call, in the order they came.
    std::vector<Request> TakeSeen();
    // Every path asked of either server, IANA's files too, in the order they came.
    std::vector<std::string> Asked() const;

    RdapSettings Rdap() const;
    NumberSettings Numbers() const;
    // The product's settings with the registry button's lookups sent into this world and the
    // domain ones nowhere beyond it.
    LookupSettings Lookup() const;

private:
    void Note(const httplib::Request& req, bool registry);
    void Hold(const std::string& what);

    // What the handlers read is declared before the servers, so that it outlives them.
    std::uint16_t refused_ = RefusedPort();
    std::map<std::string, std::string> answers_;
    std::string holdOn_;
    mutable std::mutex mutex_;
    std::vector<Request> seen_;
    std::vector<std::string> asked_;
    TestCertificates certificates_;
    TempDir dir_;
    LoopbackWhoisServer whois_{Behaviour::Answer("NetRange: 23.5.0.0 - 23.5.255.255\r\n")};
    LoopbackRdapServer server_{&certificates_.Loopback()};
    // A registry that IANA's file lists over plain http only.
    LoopbackRdapServer plain_{nullptr};
};

}  // namespace quenbrook::test
