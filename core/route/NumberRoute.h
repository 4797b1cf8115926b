#pragma once

#include <memory>

#include "lookup/WayOfAsking.h"
#include "number/FieldQuery.h"
#include "number/NumberSettings.h"
#include "rdap/RdapSettings.h"

namespace quenbrook {

// An address, block or AS number at the regional registry that IANA's number bootstrap files
// name for it: RDAP first, redirects followed under the RDAP rules, then the registry's WHOIS
// server where RDAP fails in a way WHOIS could still answer (no server reached, or a 404).
// Ask blocks on the runner's worker; Stop is safe from any thread.
class NumberRoute {
public:
    NumberRoute(RdapSettings rdap, NumberSettings numbers);
    ~NumberRoute();
    NumberRoute(const NumberRoute&) = delete;
    NumberRoute& operator=(const NumberRoute&) = delete;

    // `query` is of the kind Network or AsNumber.
    Outcome Ask(const FieldQuery& query, const StopFlag& stop);
    void Stop();
    void SetProgressHandler(WayOfAsking::ProgressHandler handler);

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace quenbrook
