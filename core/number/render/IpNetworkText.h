#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lookup/StopFlag.h"
#include "number/render/NumberHops.h"

namespace quenbrook {

// The most blocks the CIDR line computes for a range that the answer gives no cidr0_cidrs for.
inline constexpr std::size_t kComputedCidrLimit = 16;

// The text of an RDAP "ip network" answer (RFC 9083 5.4) in the shape of a registry's WHOIS
// answer: the URL asked, NetRange, CIDR (the answer's cidr0_cidrs, else computed from the
// range), NetName, Handle, Parent, NetType, then the parts every number object shows (see
// NumberObjectText). Throws NumberAnswerError when the answer is of another class or has no
// start address. Single-byte text with CR LF breaks; work and text in proportion to the
// answer; a raised stop ends it with RdapError of the kind Stopped.
std::string IpNetworkText(const nlohmann::json& answer, std::string_view url,
                          const StopFlag* stop = nullptr, const NumberHops& hops = {});

}  // namespace quenbrook
