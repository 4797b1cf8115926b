#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quenbrook {

enum class IpFamily { V4, V6 };

// An address block: the family, the address's bytes (IPv4 in the first four) and how many of
// its leading bits name the block. An address is a block as long as the family's addresses.
struct IpPrefix {
    IpFamily family = IpFamily::V4;
    std::array<std::uint8_t, 16> bytes{};
    unsigned length = 0;

    unsigned Width() const noexcept { return family == IpFamily::V4 ? 32 : 128; }
    bool IsAddress() const noexcept { return length == Width(); }
    // True when every address of other lies in this block.
    bool Holds(const IpPrefix& other) const noexcept;
    // True when a bit past the length is set, as in 192.0.2.1/24.
    bool HasHostBits() const noexcept;
    // The same block with the bits past the length cleared.
    IpPrefix Network() const noexcept;
    // The block's last address.
    IpPrefix Last() const noexcept;
    // The address in the system's form (RFC 5952 for IPv6), then "/<length>" for a block.
    std::string Text() const;
    std::string AddressText() const;

    bool operator==(const IpPrefix&) const = default;
};

// An address or "<address>/<length>" of either family, read with inet_pton, the length a
// decimal number without sign or leading zeros that fits the family. Nothing else is accepted.
std::optional<IpPrefix> ParseIpPrefix(std::string_view text);
// An address alone, of the family given.
std::optional<IpPrefix> ParseIpAddress(std::string_view text, IpFamily family);

}  // namespace quenbrook
