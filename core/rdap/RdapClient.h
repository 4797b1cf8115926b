#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lookup/LookupProgress.h"
#include "lookup/StopFlag.h"
#include "rdap/RdapAnswer.h"
#include "rdap/RdapSettings.h"
#include "rdap/RdapStepPlace.h"

namespace quenbrook {

// Looks a domain up by RDAP, beside the WHOIS client and shaped like it: QueryRdap blocks its
// caller, so the window runs it on the runner's worker; Stop is safe from any thread. One lookup at
// a time per client. A name goes to the registry that IANA's bootstrap file names (a
// BootstrapStore: asked at the client's first lookup, the newer of it and the built-in copy kept,
// in memory only), or else to one of the built-in table of registries' servers that IANA does not
// list (RdapBaseUrlsFor says which wins).
class RdapClient {
public:
    using ProgressHandler = std::function<void(const LookupProgress&)>;

    explicit RdapClient(RdapSettings settings = {});
    ~RdapClient();
    RdapClient(const RdapClient&) = delete;
    RdapClient& operator=(const RdapClient&) = delete;

    // The domain in lower-case A-labels, as RdapQueryName made it of what was typed. Asks the
    // registry that the bootstrap names for its TLD, then follows the registry's link to the
    // registrar's record once. Throws RdapError; a failed registrar hop is not a failure of the
    // lookup (see RdapAnswer). Fails with Stopped, before it touches the network, when `stop` was
    // raised before the lookup began: the owner raises the flag before it calls Stop, so a stop
    // pressed while the worker was still on its way to the client is not lost.
    RdapAnswer QueryRdap(const std::string& name, const StopFlag* stop = nullptr);

    // Ends a waiting lookup within a poll's wake-up: it fails with Stopped, or, while the
    // registrar is being asked, returns the registry's part with the hop marked stopped.
    void Stop();

    // Called on the lookup's thread whenever the phase or the host changes or bytes arrive.
    void SetProgressHandler(ProgressHandler handler);
    // Where the last lookup was when it ended, for its failure lines. Read on the lookup's
    // thread, after QueryRdap.
    const RdapStepPlace& LastPlace() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace quenbrook
