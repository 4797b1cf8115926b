#pragma once

#include "number/NumberClient.h"
#include "number/NumberSettings.h"
#include "rdap/RdapSettings.h"
#include "referral/RegistryWhois.h"
#include "route/RegistryFailure.h"
#include "route/RegistryStep.h"

namespace quenbrook {

// An address, block or AS number at the regional registry that IANA's number bootstrap files
// name for it: RDAP first, then the registry's WHOIS server where RDAP fails in a way WHOIS
// could still answer, the registry being one the table of registries knows.
class NumberRoute final : public RegistryStep {
public:
    NumberRoute(RdapSettings rdap, NumberSettings numbers);

    // `field` of the kind Network or AsNumber.
    Outcome Ask(const FieldQuery& field, const StopFlag& stop) override;
    void Stop() override;
    void SetProgressHandler(const WayOfAsking::ProgressHandler& handler) override;

private:
    Outcome AskWhois(const NumberRegistry& registry, const FieldQuery& field, const RdapError& why,
                     const StopFlag& stop);

    NumberClient rdap_;
    RegistryWhois whois_;
};

}  // namespace quenbrook
