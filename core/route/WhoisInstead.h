#pragma once

#include <string>
#include <string_view>

#include "lookup/WayOfAsking.h"
#include "rdap/RdapError.h"
#include "referral/RegistryWhois.h"
#include "referral/RegistryWhoisError.h"
#include "route/RegistryFailure.h"

namespace quenbrook {

// The registry's own WHOIS server, asked where an RDAP step failed in a way it could still
// help: the same lines whichever route asked it.

// Whether the registry's WHOIS server may be asked after the RDAP step failed so: where no RDAP
// server could be reached, or none is published; for a 404 only where the WHOIS server is known
// before any is asked (a registry that also runs WHOIS; elsewhere the 404 is the real "not
// found"). Any other failure stays the answer.
enum class WhoisTry { No, Yes, IfKnown };
WhoisTry WhoisAfter(RdapFailure failure);

// "RDAP: <why>; the registry's WHOIS server was asked instead.", `why` being the RDAP step's
// sentence, its final stop dropped so that the line can go on.
std::string WhoisInsteadLine(std::string_view why);

// Where the answer came from, `insteadLine`, a line of the tool's own where a stop or a
// silence cut the answer short (above the server's text, which cannot fake it), then the
// answer's view. A stop that cut it ends the lookup as stopped.
Outcome WhoisInsteadOutcome(const RegistryWhoisAnswer& answer, const std::string& insteadLine);

// The WHOIS server asked after the RDAP step failed, and failing too: stopped, or failed, in
// WhoisFailureLines.
Outcome WhoisFailedOutcome(const RdapError& rdap, const RdapStepPlace& place,
                           const RegistryWhoisError& whois);

}  // namespace quenbrook
