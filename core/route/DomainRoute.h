#pragma once

#include <string>

#include "rdap/RdapClient.h"
#include "rdap/RdapSettings.h"
#include "referral/RegistryWhois.h"
#include "referral/RegistryWhoisSettings.h"
#include "route/RegistryFailure.h"
#include "route/RegistryStep.h"

namespace quenbrook {

// A domain asked of its registry directly: by RDAP (IANA's bootstrap file, then the built-in
// table of servers IANA does not list), and where RDAP fails in a way the registry's own WHOIS
// server could still help, by that server, named by whois.iana.org or the built-in tables. The
// answer's first line says where it came from; a WHOIS answer that follows a failed RDAP step
// says so on the line after it.
class DomainRoute final : public RegistryStep {
public:
    DomainRoute(RdapSettings rdap, RegistryWhoisSettings whois);

    // `field` of the kind Name.
    Outcome Ask(const FieldQuery& field, const StopFlag& stop) override;
    void Stop() override;
    void SetProgressHandler(const WayOfAsking::ProgressHandler& handler) override;

private:
    Outcome AskWhois(const std::string& name, const RdapError& rdapError,
                     const std::string& rdapLine, const StopFlag& stop);

    RdapClient rdap_;
    RegistryWhois whois_;
};

}  // namespace quenbrook
