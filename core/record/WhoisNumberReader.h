#pragma once

#include <string_view>

#include "record/NumberRecord.h"

namespace quenbrook {

// Reads the facts of a regional registry's answer for an address or AS number: the RPSL forms
// ("inetnum:", "netname:", "abuse-mailbox:") and the ARIN ones ("NetRange:", "OrgName:",
// "OrgAbuseEmail:"). The first object that gives a fact gives it.
NumberRecord ReadWhoisNumber(std::string_view answer);

}  // namespace quenbrook
