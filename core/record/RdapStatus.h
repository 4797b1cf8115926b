#pragma once

#include <string>
#include <string_view>

namespace quenbrook {

// The words of an RDAP value (a status, role or event action) as the protocol compares them:
// ASCII lower case, and blanks, underscores and hyphens between words all one blank.
// "Last_Changed " gives "last changed".
std::string RdapWords(std::string_view value);

// The EPP word that WHOIS answers show for an RDAP status (RFC 8056): "client transfer
// prohibited" becomes clientTransferProhibited, "active" ok and "associated" linked.
std::string EppStatus(std::string_view rdapStatus);

}  // namespace quenbrook
