// The bootstrap store's index for numbers against the matchers over the built-in files: at the
// first and last address of every block and the ends of every AS range, both pick the same
// service; and the registry each service's base belongs to for the WHOIS fallback.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "AsBootstrapMatcher.h"
#include "IpBootstrapMatcher.h"
#include "number/AsRange.h"
#include "number/BuiltInNumberBootstrap.h"
#include "number/NumberKeyIndex.h"
#include "number/NumberRegistry.h"
#include "rdap/RdapBootstrap.h"
#include "rdap/RdapUrl.h"

namespace quenbrook {
namespace {

using Json = nlohmann::json;
using test::AsBootstrapMatcher;
using test::IpBootstrapMatcher;

// For both IP files, every key of every service is turned into its first and last address. The
// store's Find on that address text must report a nonzero closeness and the same URLs the matcher
// gives, once RdapServiceUrls has put them in the store's form.
TEST(NumberKeyIndex, ChoosesAsTheMatchersDoAtEveryBlocksEnds) {
    for (const std::string_view file : {BuiltInIpv4Bootstrap(), BuiltInIpv6Bootstrap()}) {
        const Json services = Json::parse(file)["services"];
        const IpBootstrapMatcher matcher(services);
        const RdapBootstrap store = RdapBootstrap::BuiltIn(file, NumberKeyIndex::MakeIp);
        std::size_t checked = 0;
        for (const auto& service : services) {
            for (const auto& key : service[0]) {
                // `value()` throws if a built-in key does not parse, which fails the test instead
                // of skipping the key.
                const IpPrefix block = ParseIpPrefix(key.get<std::string>()).value();
                // Both ends are checked because an index that is off by one at a block edge would
                // pick the neighbouring service there.
                for (const IpPrefix& end : {block.Network(), block.Last()}) {
                    SCOPED_TRACE(end.AddressText());
                    const BootstrapMatch found = store.Find(end.AddressText());
                    EXPECT_GT(found.closeness, 0u);
                    EXPECT_EQ(found.urls, RdapServiceUrls(matcher.Match(end)));
                    ++checked;
                }
            }
        }
        // Guards against the loops passing with nothing checked if a file's services came back
        // empty.
        EXPECT_GT(checked, 10u);
    }
}

// The same check for AS ranges: both end numbers go in as decimal text, the form the store's Find
// takes.
TEST(NumberKeyIndex, ChoosesAsTheMatcherDoesAtEveryRangesEnds) {
    const std::string_view file = BuiltInAsnBootstrap();
    const Json services = Json::parse(file)["services"];
    const AsBootstrapMatcher matcher(services);
    const RdapBootstrap store = RdapBootstrap::BuiltIn(file, NumberKeyIndex::MakeAs);
    for (const auto& service : services) {
        for (const auto& key : service[0]) {
            const AsRange range = ParseAsRange(key.get<std::string>()).value();
            for (const std::uint32_t end : {range.first, range.last}) {
                SCOPED_TRACE(end);
                EXPECT_EQ(store.Find(std::to_string(end)).urls,
                          RdapServiceUrls(matcher.Match(end)));
            }
        }
    }
}

// A closeness of 0 means no service was found. The IPv4 store refuses the whole space, an IPv6
// address, a name and the empty text. The ASN store takes only a bare decimal within 32 bits, so
// "AS1", "-1", 4294967296, a trailing space and the empty text all find nothing.
TEST(NumberKeyIndex, ServesNothingWiderThanItsBlocksNorWhatIsNotItsForm) {
    const RdapBootstrap ipv4 =
        RdapBootstrap::BuiltIn(BuiltInIpv4Bootstrap(), NumberKeyIndex::MakeIp);
    const RdapBootstrap asn = RdapBootstrap::BuiltIn(BuiltInAsnBootstrap(), NumberKeyIndex::MakeAs);
    for (const char* asked : {"0.0.0.0/0", "2001:db8::1", "example", ""}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(ipv4.Find(asked).closeness, 0u);
    }
    for (const char* asked : {"AS1", "-1", "4294967296", "1 ", ""}) {
        SCOPED_TRACE(asked);
        EXPECT_EQ(asn.Find(asked).closeness, 0u);
    }
    // A narrower range ranks closer than a wider one that also holds the number.
    const auto nested = RdapBootstrap::Parse(
        R"({"publication":"2030-01-01T00:00:00Z","services":[[["1-1000"],["https://wide.test/"]],)"
        R"([["10-20"],["https://narrow.test/"]],[["x","7"],["https://one.test/"]]]})",
        NumberKeyIndex::MakeAs);
    // Parse gives an empty result for a file it cannot read, so this stops the test before
    // dereferencing it.
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->Find("15").urls, std::vector<std::string>{"https://narrow.test/"});
    EXPECT_EQ(nested->Find("7").urls, std::vector<std::string>{"https://one.test/"});
    EXPECT_EQ(nested->Find("500").urls, std::vector<std::string>{"https://wide.test/"});
}

// RegistryOfBase finds a base URL's registry whatever the scheme's case and whether or not the
// path ends in a slash. A base on the same host with another path, such as ARIN's without
// "/registry", belongs to no registry.
TEST(NumberRegistry, EachBuiltInBaseBelongsToItsRegistry) {
    const std::vector<NumberRegistry> registries = BuiltInNumberRegistries();
    struct Case {
        const char* base;
        const char* host;
    };
    for (const Case& c : {Case{"https://rdap.arin.net/registry/", "whois.arin.net"},
                          Case{"HTTP://rdap.arin.net/registry", "whois.arin.net"},
                          Case{"https://rdap.db.ripe.net/", "whois.ripe.net"},
                          Case{"https://rdap.apnic.net", "whois.apnic.net"},
                          Case{"https://rdap.lacnic.net/rdap/", "whois.lacnic.net"},
                          Case{"https://rdap.afrinic.net/rdap/", "whois.afrinic.net"}}) {
        SCOPED_TRACE(c.base);
        const NumberRegistry* registry = RegistryOfBase(registries, c.base);
        ASSERT_NE(registry, nullptr);
        EXPECT_EQ(registry->whoisHost, c.host);
    }
    EXPECT_EQ(RegistryOfBase(registries, "https://rdap.arin.net/"), nullptr);
    // Every service of the built-in files has a WHOIS server to fall back on.
    for (const std::string_view file :
         {BuiltInIpv4Bootstrap(), BuiltInIpv6Bootstrap(), BuiltInAsnBootstrap()}) {
        const Json parsed = Json::parse(file);
        for (const auto& service : parsed["services"]) {
            bool known = false;
            for (const auto& url : service[1]) {
                known = known || RegistryOfBase(registries, url.get<std::string>()) != nullptr;
            }
            EXPECT_TRUE(known) << service[1].dump();
        }
    }
}

}  // namespace
}  // namespace quenbrook
