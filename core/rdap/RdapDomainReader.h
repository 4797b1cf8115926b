#pragma once

#include <string>

#include "rdap/RdapAnswer.h"
#include "record/DomainRecord.h"

namespace quenbrook {

// Reads the facts of a domain answer from the registry's RDAP record and, where the hop brought
// one, the registrar's: the registrar's own expiry comes from its record, and where the registry
// names no registrar the registrar's record does. Members of the wrong type or absent are
// absent from the record; a date not in ISO 8601 is Unreadable. The cost grows with the size.
DomainRecord ReadRdapDomain(const RdapAnswer& answer);

// The registry's RDAP server said it has no such domain (404).
DomainRecord RdapDomainNotFound(const std::string& name);

}  // namespace quenbrook
