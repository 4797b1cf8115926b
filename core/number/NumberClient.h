#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lookup/LookupProgress.h"
#include "lookup/StopFlag.h"
#include "number/FieldQuery.h"
#include "number/NumberRegistry.h"
#include "number/NumberSettings.h"
#include "rdap/RdapSettings.h"
#include "rdap/RdapStepPlace.h"
#include "record/NumberRecord.h"

namespace quenbrook {

// Looks an address, block or AS number up by RDAP, shaped like the domain client: QueryRdap
// blocks on the runner's worker, Stop is safe from any thread. The registry is the one IANA's
// number bootstrap file of the query's kind names (a BootstrapStore each: asked at the first
// lookup that needs it, the newer of it and the built-in copy kept); redirects are followed
// under the RDAP rules, and an answer for a wider or another network than the one asked is
// refused. One lookup at a time.
class NumberClient {
public:
    using ProgressHandler = std::function<void(const LookupProgress&)>;

    NumberClient(RdapSettings rdap, NumberSettings numbers);
    ~NumberClient();
    NumberClient(const NumberClient&) = delete;
    NumberClient& operator=(const NumberClient&) = delete;

    // `query` is of the kind Network or AsNumber. Returns the answer's text. Throws RdapError;
    // fails with Stopped, before it touches the network, when `stop` was raised before the
    // lookup began.
    std::string QueryRdap(const FieldQuery& query, const StopFlag& stop);

    // The registry that the last lookup's bootstrap service belongs to, whose WHOIS server may
    // answer where RDAP could not; null when the table knows none of its bases. Read on the
    // lookup's thread, after QueryRdap.
    const NumberRegistry* LastRegistry() const;

    // The facts of the last lookup's answer, read from the record its text was made of. Read on
    // the lookup's thread, after a QueryRdap that returned.
    const NumberRecord& LastRecord() const;

    // Ends a waiting lookup within a poll's wake-up: it fails with Stopped.
    void Stop();

    // Called on the lookup's thread whenever the phase or the host changes or bytes arrive.
    void SetProgressHandler(ProgressHandler handler);
    // Where the last lookup was when it ended, for its failure lines. Read on the lookup's
    // thread, after QueryRdap.
    const RdapStepPlace& LastPlace() const;

private:
    struct Shared;
    std::unique_ptr<Shared> shared_;
};

}  // namespace quenbrook
