#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "address/IpPrefix.h"

namespace quenbrook {

enum class FieldKind {
    Name,       // anything that is not number-like: the route for names takes it
    Network,    // an IPv4 or IPv6 address or block
    AsNumber,   // AS64500, as64500 or a bare number
    Special,    // an address or AS number of a special-purpose range: nothing to ask
    Malformed,  // number-like, but not a valid address, block or AS number
};

// What the lookup field holds, read once.
struct FieldQuery {
    FieldKind kind = FieldKind::Name;
    // The trimmed field for a name; the canonical form for a network ("2001:db8::/32") or an
    // AS number ("AS64500").
    std::string text;
    IpPrefix network;
    std::uint32_t asNumber = 0;
    // For Special and Malformed: the one line the user reads instead of an answer, in the
    // result area's single-byte form, ending in a full stop.
    std::string line;
};

// Trims the field as every lookup does, refuses it as Malformed when a control character is
// left inside (a query is one line), then sorts it: text with a ":" can only be IPv6, text of
// digits, dots and "/" alone only IPv4, digits alone or after "AS" only an AS number. A field
// written in full-width or other compatibility forms is sorted as UTS 46 maps it, and an
// address or AS number so written is read, and named in its line, in ASCII.
// Bare digits are never a top-level domain, so reading them as an AS number takes no name
// away. A block with bits set past its length (192.0.2.1/24) is refused rather than cleared:
// the user may have meant the address or the block, and the line names the block.
FieldQuery ReadField(std::string_view field);

}  // namespace quenbrook
