#include "address/ReservedNumbers.h"

#include <array>
#include <string_view>

namespace quenbrook {

namespace {

struct ReservedBlock {
    std::string_view prefix;
    std::string_view purpose;
};

// Some blocks stand inside wider ones (the broadcast address inside 240.0.0.0/4, 0.0.0.0/32
// inside 0.0.0.0/8): the narrowest that holds the query names it.
constexpr std::array<ReservedBlock, 30> kBlocks = {{
    {"0.0.0.0/32", "the all-zero address, which stands for no host"},
    {"0.0.0.0/8", "\"this network\" (RFC 791), never a destination"},
    {"10.0.0.0/8", "private-use space (RFC 1918)"},
    {"100.64.0.0/10", "shared address space for carrier-grade NAT (RFC 6598)"},
    {"127.0.0.0/8", "loopback, this host itself"},
    {"169.254.0.0/16", "link-local space (RFC 3927)"},
    {"172.16.0.0/12", "private-use space (RFC 1918)"},
    {"192.0.0.0/24", "IETF protocol assignments (RFC 6890)"},
    {"192.0.2.0/24", "documentation space, TEST-NET-1 (RFC 5737)"},
    {"192.168.0.0/16", "private-use space (RFC 1918)"},
    {"198.18.0.0/15", "benchmarking space (RFC 2544)"},
    {"198.51.100.0/24", "documentation space, TEST-NET-2 (RFC 5737)"},
    {"203.0.113.0/24", "documentation space, TEST-NET-3 (RFC 5737)"},
    {"224.0.0.0/4", "multicast (RFC 5771)"},
    {"240.0.0.0/4", "reserved for future use (RFC 1112)"},
    {"255.255.255.255/32", "the limited broadcast address (RFC 919)"},
    {"::/128", "the all-zero address, which stands for no host"},
    {"::1/128", "loopback, this host itself"},
    {"::ffff:0:0/96", "IPv4-mapped IPv6 (RFC 4291)"},
    {"64:ff9b::/96", "IPv4/IPv6 translation (RFC 6052)"},
    {"64:ff9b:1::/48", "local-use IPv4/IPv6 translation (RFC 8215)"},
    {"100::/64", "discard-only space (RFC 6666)"},
    {"2001::/23", "IETF protocol assignments (RFC 2928)"},
    {"2001:db8::/32", "documentation space (RFC 3849)"},
    {"2002::/16", "6to4 relay space (RFC 3056)"},
    {"3fff::/20", "documentation space (RFC 9637)"},
    {"fc00::/7", "unique local space (RFC 4193), private to a site"},
    {"fe80::/10", "link-local space (RFC 4291)"},
    {"ff00::/8", "multicast (RFC 4291)"},
    {"5f00::/16", "segment routing SIDs (RFC 9602)"},
}};

struct ReservedAs {
    std::uint32_t first;
    std::uint32_t last;
    std::string_view purpose;
};

constexpr std::array<ReservedAs, 9> kAsNumbers = {{
    {0, 0, "reserved, never to be used (RFC 7607)"},
    {23456, 23456, "AS_TRANS, the stand-in for a four-byte AS number (RFC 6793)"},
    {64496, 64511, "documentation numbers (RFC 5398)"},
    {64512, 65534, "private-use numbers (RFC 6996)"},
    {65535, 65535, "reserved (RFC 7300)"},
    {65536, 65551, "documentation numbers (RFC 5398)"},
    {65552, 131071, "reserved by IANA"},
    {4200000000U, 4294967294U, "private-use numbers (RFC 6996)"},
    {4294967295U, 4294967295U, "reserved (RFC 7300)"},
}};

}  // namespace

std::optional<ReservedRange> ReservedIpRange(const IpPrefix& block) {
    const ReservedBlock* narrowest = nullptr;
    unsigned narrowestLength = 0;
    for (const ReservedBlock& special : kBlocks) {
        const std::optional<IpPrefix> prefix = ParseIpPrefix(special.prefix);
        if (prefix && prefix->Holds(block) &&
            (narrowest == nullptr || prefix->length > narrowestLength)) {
            narrowest = &special;
            narrowestLength = prefix->length;
        }
    }
    if (narrowest == nullptr) {
        return std::nullopt;
    }
    return ReservedRange{std::string(narrowest->prefix), std::string(narrowest->purpose)};
}

std::optional<ReservedRange> ReservedAsNumber(std::uint32_t asNumber) {
    for (const ReservedAs& special : kAsNumbers) {
        if (asNumber >= special.first && asNumber <= special.last) {
            std::string range = "AS" + std::to_string(special.first);
            if (special.last != special.first) {
                range += "-AS" + std::to_string(special.last);
            }
            return ReservedRange{range, std::string(special.purpose)};
        }
    }
    return std::nullopt;
}

}  // namespace quenbrook
