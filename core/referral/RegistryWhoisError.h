#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace quenbrook {

enum class RegistryWhoisFailure {
    Busy,         // another lookup of the same client is still running
    InvalidName,  // not a domain name in A-labels
    NoService,    // neither IANA nor the built-in lists name a WHOIS server for the TLD
    // IANA's answer came only in part, and the built-in lists name no server for the TLD
    IanaIncomplete,
    Refused,   // IANA's answer named a server the lookup may not ask
    Resolve,   // the registry's server name could not be resolved
    Connect,   // no connection to the registry's server
    TimedOut,  // the registry's server did not connect or stayed silent too long
    Receive,   // its answer broke off
    TooLarge,  // its answer is past the cap of one hop
    NoAnswer,  // it closed without sending a byte
    Stopped,   // Stop() or Shutdown() ended it
};

// Every way a registry WHOIS lookup can fail. what() is one plain sentence for the user in the
// result area's single-byte form; hosts in it have passed the referral check. For NoService,
// RegistrationUrl() is the registry's web address as IANA's record gave it (raw server text:
// convert it before showing it), or empty. Host() is the server of the hop that failed, empty
// for a failure before any hop.
class RegistryWhoisError : public std::runtime_error {
public:
    RegistryWhoisError(RegistryWhoisFailure kind, const std::string& message,
                       std::string registrationUrl = {}, std::string host = {})
        : std::runtime_error(message),
          kind_(kind),
          registrationUrl_(std::move(registrationUrl)),
          host_(std::move(host)) {}

    RegistryWhoisFailure Kind() const noexcept { return kind_; }
    const std::string& RegistrationUrl() const noexcept { return registrationUrl_; }
    const std::string& Host() const noexcept { return host_; }

private:
    RegistryWhoisFailure kind_;
    std::string registrationUrl_;
    std::string host_;
};

}  // namespace quenbrook
