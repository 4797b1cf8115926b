#pragma once

#include <string>

#include "lookup/StopFlag.h"
#include "lookup/WayOfAsking.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapSettings.h"
#include "referral/RegistryWhois.h"
#include "route/RegistryFailure.h"

namespace quenbrook {

// A domain asked of its registry directly: by RDAP (IANA's bootstrap file, then the built-in
// table of servers IANA does not list), and where RDAP fails in a way the registry's own WHOIS
// server could still help, by that server, named by whois.iana.org or the built-in tables. The
// answer's first line says where it came from; a WHOIS answer that follows a failed RDAP step
// says so on the line after it. Ask blocks its caller; Stop is safe from any thread and ends
// whichever client waits.
class DomainRoute {
public:
    DomainRoute(RdapSettings rdap, RegistryWhoisSettings whois);

    // `typed` in UTF-8, as the user typed it.
    Outcome Ask(const std::string& typed, const StopFlag& stop);
    void Stop();
    void SetProgressHandler(const WayOfAsking::ProgressHandler& handler);

private:
    Outcome AskWhois(const std::string& name, const RdapError& rdapError,
                     const std::string& rdapLine, const StopFlag& stop);

    RdapClient rdap_;
    RegistryWhois whois_;
    RdapStepPlace rdapPlace_;
};

}  // namespace quenbrook
