#pragma once

#include <string>
#include <string_view>

#include "lookup/WayOfAsking.h"
#include "referral/RegistryWhois.h"

namespace quenbrook {

// The registry's own WHOIS server, asked where an RDAP step failed in a way it could still
// help: the same lines whichever route asked it.

// "RDAP: <why>; the registry's WHOIS server was asked instead.", `why` being the RDAP step's
// sentence, its final stop dropped so that the line can go on.
std::string WhoisInsteadLine(std::string_view why);

// Where the answer came from, `insteadLine`, a line of the tool's own where a stop or a
// silence cut the answer short (above the server's text, which cannot fake it), then the
// answer's view. A stop that cut it ends the lookup as stopped.
Outcome WhoisInsteadOutcome(const RegistryWhoisAnswer& answer, const std::string& insteadLine);

}  // namespace quenbrook
