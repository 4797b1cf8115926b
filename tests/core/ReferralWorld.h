#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "LoopbackWhoisServer.h"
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

    // Each hop's connect and silence limits set to `limits`, short enough to wait out; IANA on
    // `ianaPort` when given (a refused or unanswered one) instead of its fake.
    RegistryWhoisSettings Settings(std::optional<std::uint16_t> ianaPort = std::nullopt,
                                   std::chrono::milliseconds limits = std::chrono::milliseconds{
                                       300}) const;
};

}  // namespace quenbrook::test
