#pragma once

#include <cstddef>
#include <vector>

#include "address/IpPrefix.h"

namespace quenbrook {

struct BlockCover {
    std::vector<IpPrefix> blocks;  // in address order
    bool more = false;             // the range needs more blocks than were asked for
};

// The fewest blocks that together hold exactly the addresses from first to last, as a
// registry writes a range's CIDR: at most `most` of them, so that a range that needs a
// hundred and more (an IPv6 range can need 254) costs no more than one that needs a few.
// Nothing when the two are of different families or first comes after last.
BlockCover CoveringBlocks(const IpPrefix& first, const IpPrefix& last, std::size_t most);

}  // namespace quenbrook
