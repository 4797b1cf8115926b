#pragma once

#include "lookup/WayOfAsking.h"
#include "rdap/RdapSettings.h"
#include "referral/RegistryWhois.h"
#include "route/DomainRoute.h"

namespace quenbrook {

// The lookup at the registry of what is typed, in UTF-8: a domain goes by DomainRoute, RDAP or
// else the registry's WHOIS server; the server list plays no part. An answer ends Answered,
// even with nothing to show; a failure in lines saying why.
class RegistryWay final : public WayOfAsking {
public:
    explicit RegistryWay(RdapSettings settings = {}, RegistryWhoisSettings whois = {});

    Outcome Ask(const LookupRequest& request, const StopFlag& stop) override;
    Outcome Failure() const override;
    void Stop() override;
    void SetProgressHandler(ProgressHandler handler) override;

private:
    DomainRoute domains_;
};

}  // namespace quenbrook
