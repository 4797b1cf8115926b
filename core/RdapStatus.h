#pragma once

#include <string>
#include <string_view>

namespace quenbrook {

// The EPP word that WHOIS answers show for an RDAP status (RFC 8056): "client transfer
// prohibited" becomes clientTransferProhibited, "active" ok and "associated" linked.
std::string EppStatus(std::string_view rdapStatus);

// The WHOIS label for an RDAP event: "last changed" gives "Updated Date", "registration"
// "Creation Date", "expiration" "Registry Expiry Date", any other "<Action> Date".
std::string EventLabel(std::string_view eventAction);

}  // namespace quenbrook
