#pragma once

#include "lookup/StopFlag.h"
#include "lookup/WayOfAsking.h"
#include "number/FieldQuery.h"

namespace quenbrook {

// One step of the registry lookup, for one kind of what the field holds: RDAP at the registry
// first, and where RDAP fails in a way WHOIS could still help (WhoisAfter), the registry's
// WHOIS server. Ask blocks on the runner's worker; Stop is safe from any thread and ends
// whichever client waits.
class RegistryStep {
public:
    virtual ~RegistryStep() = default;

    // `field` as ReadField read it, of the kind this step serves.
    virtual Outcome Ask(const FieldQuery& field, const StopFlag& stop) = 0;
    virtual void Stop() = 0;
    virtual void SetProgressHandler(const WayOfAsking::ProgressHandler& handler) = 0;
};

}  // namespace quenbrook
