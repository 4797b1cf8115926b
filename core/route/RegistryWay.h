#pragma once

#include "lookup/WayOfAsking.h"
#include "number/NumberSettings.h"
#include "rdap/RdapSettings.h"
#include "referral/RegistryWhoisSettings.h"
#include "route/DomainRoute.h"
#include "route/NumberRoute.h"

namespace quenbrook {

// The lookup at the registry of what is typed, in UTF-8; the server list plays no part. The
// field is read once, here: a domain goes by DomainRoute, an address, block or AS number by
// NumberRoute, and a field that is neither gets its one line. An answer ends Answered, even
// with nothing to show; a failure in lines saying why.
class RegistryWay final : public WayOfAsking {
public:
    explicit RegistryWay(RdapSettings settings = {}, RegistryWhoisSettings whois = {},
                         NumberSettings numbers = {});

    Outcome Ask(const LookupRequest& request, const StopFlag& stop) override;
    Outcome Failure() const override;
    void Stop() override;
    void SetProgressHandler(ProgressHandler handler) override;

private:
    DomainRoute domains_;
    NumberRoute numbers_;
};

}  // namespace quenbrook
