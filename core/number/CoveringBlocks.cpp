#include "number/CoveringBlocks.h"

namespace quenbrook {

namespace {

__extension__ using Uint128 = unsigned __int128;

std::size_t ByteCount(const IpPrefix& address) {
    return address.Width() / 8;
}

Uint128 Value(const IpPrefix& address) {
    Uint128 value = 0;
    for (std::size_t i = 0; i < ByteCount(address); ++i) {
        value = (value << 8) | address.bytes[i];
    }
    return value;
}

IpPrefix Block(IpFamily family, Uint128 value, unsigned length) {
    IpPrefix block;
    block.family = family;
    block.length = length;
    for (std::size_t i = ByteCount(block); i-- > 0;) {
        block.bytes[i] = static_cast<std::uint8_t>(value & 0xFF);
        value >>= 8;
    }
    return block;
}

// The addresses past the first of a block of the length given, in a space of width bits.
Uint128 HostPart(unsigned width, unsigned length) {
    const unsigned hostBits = width - length;
    return hostBits == 128 ? ~Uint128{0} : (Uint128{1} << hostBits) - 1;
}

}  // namespace

BlockCover CoveringBlocks(const IpPrefix& first, const IpPrefix& last, std::size_t most) {
    BlockCover cover;
    const unsigned width = first.Width();
    Uint128 start = Value(first);
    const Uint128 end = Value(last);
    if (first.family != last.family || start > end) {
        return cover;
    }
    for (;;) {
        // The widest block that starts here: aligned on start and not past end.
        unsigned length = 0;
        while ((start & HostPart(width, length)) != 0 || start + HostPart(width, length) > end) {
            ++length;
        }
        if (cover.blocks.size() == most) {
            cover.more = true;
            return cover;
        }
        cover.blocks.push_back(Block(first.family, start, length));
        const Uint128 blockEnd = start + HostPart(width, length);
        if (blockEnd == end) {
            return cover;
        }
        start = blockEnd + 1;
    }
}

}  // namespace quenbrook
