#pragma once

#include "lookup/WayOfAsking.h"
#include "number/NumberSettings.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapSettings.h"
#include "route/NumberRoute.h"

namespace quenbrook {

// The RDAP lookup at the registry that the bootstrap file names for the domain's TLD, typed
// in UTF-8; the server list plays no part. An answer ends Answered, even with nothing to show;
// a failure in one line saying why. An address, block or AS number takes the number route.
class RegistryWay final : public WayOfAsking {
public:
    explicit RegistryWay(RdapSettings settings = {}, NumberSettings numbers = {});

    Outcome Ask(const LookupRequest& request, const StopFlag& stop) override;
    Outcome Failure() const override;
    void Stop() override;
    void SetProgressHandler(ProgressHandler handler) override;

private:
    RdapClient client_;
    NumberRoute numbers_;
};

}  // namespace quenbrook
