#include "rdap/RdapHopRule.h"

#include <algorithm>
#include <optional>

#include "address/IpPrefix.h"
#include "address/ReservedNumbers.h"

namespace quenbrook {

namespace {

constexpr unsigned kHttpsPort = 443;

std::optional<IpPrefix> AddressIn(const std::string& host) {
    return ParseIpAddress(host, host.find(':') == std::string::npos ? IpFamily::V4 : IpFamily::V6);
}

// A translated or mapped IPv6 address stands for the IPv4 one in its last four bytes: on a
// network that reaches IPv4 only through NAT64, every public server has such an address.
IpPrefix Judged(const IpPrefix& address) {
    static const IpPrefix kTranslated = *ParseIpPrefix("64:ff9b::/96");
    static const IpPrefix kMapped = *ParseIpPrefix("::ffff:0:0/96");
    if (address.family != IpFamily::V6 ||
        (!kTranslated.Holds(address) && !kMapped.Holds(address))) {
        return address;
    }
    IpPrefix v4;
    v4.family = IpFamily::V4;
    v4.length = 32;
    std::copy(address.bytes.begin() + 12, address.bytes.end(), v4.bytes.begin());
    return v4;
}

}  // namespace

std::string HopRefusal(const std::string& host, unsigned port,
                       const std::vector<std::string>& permitted) {
    const std::optional<IpPrefix> address = AddressIn(host);
    const std::string endpoint =
        (address && address->family == IpFamily::V6 ? "[" + host + "]" : host) + ":" +
        std::to_string(port);
    if (std::find(permitted.begin(), permitted.end(), endpoint) != permitted.end()) {
        return {};
    }
    if (address) {
        if (const std::optional<ReservedRange> special = ReservedIpRange(Judged(*address))) {
            return ", whose address " + host + " is " + special->purpose;
        }
    }
    if (port != kHttpsPort) {
        return " on port " + std::to_string(port) + ", not " + std::to_string(kHttpsPort);
    }
    return {};
}

}  // namespace quenbrook
