#pragma once

#include <string>

#include "LoopbackRdapServer.h"
#include "TempDir.h"
#include "TestCertificates.h"
#include "rdap/RdapSettings.h"

namespace quenbrook::test {

// One TLD's RDAP registry on loopback HTTPS, as a window or a tool meets it: a CA made for this
// run, and a bootstrap file at /dns.json that sends the TLD to /rdap/ on the same server. The
// caller adds the /rdap/domain/ routes it needs, then starts it; Settings() points a client at
// it through the CA file and the bootstrap address, with nothing else trusted.
class LoopbackRdapRegistry {
public:
    explicit LoopbackRdapRegistry(const std::string& tld);

    LoopbackRdapServer& Server() { return server_; }
    const LoopbackRdapServer& Server() const { return server_; }
    RdapSettings Settings() const;

private:
    TestCertificates certificates_;
    TempDir dir_;
    LoopbackRdapServer server_{&certificates_.Loopback()};
};

}  // namespace quenbrook::test
