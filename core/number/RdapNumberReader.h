#pragma once

#include <nlohmann/json.hpp>

#include "record/NumberRecord.h"

namespace quenbrook {

// Reads the facts of a regional registry's RDAP record for an IP network or an autnum: the
// range, its prefixes, name, holder (the registrant), country and abuse mailbox. Members of
// the wrong type or absent are absent from the record.
NumberRecord ReadRdapNumber(const nlohmann::json& document);

}  // namespace quenbrook
