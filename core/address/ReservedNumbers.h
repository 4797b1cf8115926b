#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "address/IpPrefix.h"

namespace quenbrook {

// What a special-purpose block or AS number is for, from RFC 6890 and IANA's special-purpose
// registries for IPv4, IPv6 and AS numbers: space that no regional registry hands out, so
// that asking one about it can only fail.
struct ReservedRange {
    std::string range;    // "192.168.0.0/16", "AS64512-AS65534"
    std::string purpose;  // "private-use space (RFC 1918)"
};

// The narrowest special block that holds the whole block given; none when it lies outside
// them all or reaches past one.
std::optional<ReservedRange> ReservedIpRange(const IpPrefix& block);
std::optional<ReservedRange> ReservedAsNumber(std::uint32_t asNumber);

}  // namespace quenbrook
