#pragma once

#include <string_view>

#include "record/DomainRecord.h"

namespace quenbrook {

// Reads the facts of a domain answer from its raw bytes (UTF-8, or Latin-1 when they are not
// UTF-8): the ICANN format and the registries' own, each label read through one table of aliases.
// The text is data: a line the tables do not know is skipped, the cost grows with the size, and
// a fact that is not there, or not readable, is absent and says why. The record's server is left
// for the caller to name.
DomainRecord ReadWhoisDomain(std::string_view answer);

}  // namespace quenbrook
