#pragma once

#include <string>

#include "RdapAnswer.h"

namespace quenbrook {

// The answer as the result area shows it, in the shape WHOIS readers know: the URL asked, the
// domain, registrar, dates, statuses as EPP words, name servers, DNSSEC, contacts by role,
// redactions, then notices and remarks; then the registrar's record in the same shape, or one
// line saying why there is none. Single-byte text (see ToSingleByte) with CR LF breaks, never
// a NUL; any bytes at all may be given.
std::string RdapResultText(const RdapAnswer& answer);

}  // namespace quenbrook
