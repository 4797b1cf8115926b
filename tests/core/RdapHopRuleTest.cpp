#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rdap/RdapHopRule.h"

namespace quenbrook {
namespace {

struct HopCase {
    std::string host;
    unsigned port;
    std::string refusal;  // empty: allowed
};

// No address here is ever connected to: the rule is judged on text alone.
TEST(RdapHopRuleTest, OnlyAPublicAddressOnPort443OrAPermittedEndpointIsReached) {
    const std::vector<std::string> permitted{"127.0.0.1:8443", "[::1]:8443"};
    const std::vector<HopCase> cases{
        {"193.0.6.139", 443, ""},
        {"2001:67c:2e8:22::c100:68b", 443, ""},
        {"193.0.6.139", 8443, " on port 8443, not 443"},
        {"193.0.6.139", 43, " on port 43, not 443"},
        {"10.1.2.3", 443, ", whose address 10.1.2.3 is private-use space (RFC 1918)"},
        {"192.168.1.1", 443, ", whose address 192.168.1.1 is private-use space (RFC 1918)"},
        {"169.254.169.254", 80, ", whose address 169.254.169.254 is link-local space (RFC 3927)"},
        {"127.0.0.2", 443, ", whose address 127.0.0.2 is loopback, this host itself"},
        {"0.0.0.0", 443,
         ", whose address 0.0.0.0 is the all-zero address, which stands for no host"},
        {"100.64.0.1", 443,
         ", whose address 100.64.0.1 is shared address space for carrier-grade NAT (RFC 6598)"},
        {"::1", 443, ", whose address ::1 is loopback, this host itself"},
        {"fe80::1", 443, ", whose address fe80::1 is link-local space (RFC 4291)"},
        {"fd00::1", 443,
         ", whose address fd00::1 is unique local space (RFC 4193), private to a site"},
        {"2001:db8::1", 443, ", whose address 2001:db8::1 is documentation space (RFC 3849)"},
        // A mapped or NAT64 address is judged by the IPv4 address it carries.
        {"::ffff:192.168.1.1", 443,
         ", whose address ::ffff:192.168.1.1 is private-use space (RFC 1918)"},
        {"::ffff:193.0.6.139", 443, ""},
        {"64:ff9b::c100:68b", 443, ""},
        {"64:ff9b::7f00:1", 443, ", whose address 64:ff9b::7f00:1 is loopback, this host itself"},
        // A name behind a proxy: its port alone can be judged.
        {"rdap.example.net", 443, ""},
        {"rdap.example.net", 80, " on port 80, not 443"},
        // The permitted endpoints, and their neighbours.
        {"127.0.0.1", 8443, ""},
        {"::1", 8443, ""},
        {"127.0.0.1", 8444, ", whose address 127.0.0.1 is loopback, this host itself"},
        {"127.0.0.1", 443, ", whose address 127.0.0.1 is loopback, this host itself"},
    };
    for (const HopCase& hop : cases) {
        EXPECT_EQ(HopRefusal(hop.host, hop.port, permitted), hop.refusal)
            << hop.host << " port " << hop.port;
    }
    EXPECT_EQ(HopRefusal("127.0.0.1", 8443, {}),
              ", whose address 127.0.0.1 is loopback, this host itself");
}

}  // namespace
}  // namespace quenbrook
