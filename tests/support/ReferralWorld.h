#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "LoopbackWhoisServer.h"
#include "TimeBounds.h"
#include "referral/RegistryWhois.h"

namespace quenbrook::test {

// IANA's record of a TLD as whois.iana.org writes it, with a referral when `server` is given.
std::string IanaRecordFor(const std::string& tld, const std::string& server,
                          const std::string& registrationUrl = {});

// A fake whois.iana.org and one fake registry server behind every registry host name the
// suites use, both on loopback.
struct ReferralWorld {
    LoopbackWhoisServer iana{Behaviour::CloseSilently()};
    LoopbackWhoisServer registry{Behaviour::CloseSilently()};

    // Each hop's connect and silence limits set to `limits`: by default long enough for a fake
    // to be heard on a loaded machine and short enough to wait out where one says nothing. IANA
    // on `ianaPort` when given (a refused or unanswered one) instead of its fake.
    RegistryWhoisSettings Settings(std::optional<std::uint16_t> ianaPort = std::nullopt,
                                   std::chrono::milliseconds limits = kHeardWithin) const;
};

}  // namespace quenbrook::test
