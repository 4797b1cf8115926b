#pragma once

#include <string>
#include <vector>

#include "lookup/WayOfAsking.h"
#include "rdap/RdapError.h"
#include "rdap/RdapStepPlace.h"
#include "referral/RegistryWhoisError.h"

namespace quenbrook {

// The failure lines of the registry route, the same whichever route failed: one plain sentence
// that starts with the kind's own label ("No connection:", "Server not found:", "Connection
// refused:", "Timed out:", "Answer cut short:", "Stopped:", "Too many requests:", "Not
// registered:", "Lookup failed:"), names the host and says what to do, then the clients' own
// sentences, indented, one for each step that failed. An RDAP failure of no such kind (a name
// that cannot be asked for, no RDAP service, an answer that is no usable record) keeps the
// client's one line after "RDAP: ".

// The RDAP step failed and WHOIS was not asked. `asked` is what the lookup asked for, as the
// user reads it.
std::vector<std::string> RdapFailureLines(const RdapError& error, const RdapStepPlace& place,
                                          const std::string& asked);
// The RDAP step failed, and then the registry's WHOIS server could not answer either.
std::vector<std::string> WhoisFailureLines(const RdapError& rdap, const RdapStepPlace& place,
                                           const RegistryWhoisError& whois);
// A stop raised before any server was asked.
std::vector<std::string> StoppedBeforeStartLines();

// The RDAP step's failure as the lookup's end: stopped, or failed, in RdapFailureLines.
Outcome RdapFailedOutcome(const RdapError& error, const RdapStepPlace& place,
                          const std::string& asked);

}  // namespace quenbrook
