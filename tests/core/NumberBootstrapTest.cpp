/*
 * Checks how the built-in IANA-style bootstrap files and the number matchers choose a registry.
 * The IP matcher picks the longest block that holds the query, and the AS matcher the narrowest
 * range that holds the number; keys or services of the wrong shape are passed over. Parameterised
 * tables send query and expected-base pairs through `Services`, which parses each built-in file
 * once and hands its "services" array to a matcher. `First` reduces a match to its first URL, or
 * "none", so a hit and a miss compare the same way. Smaller tests cover the key-fit helpers and
 * the URL builders.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "AsBootstrapMatcher.h"
#include "IpBootstrapMatcher.h"
#include "number/AsRange.h"
#include "number/BuiltInNumberBootstrap.h"
#include "number/IpKeyFit.h"
#include "number/NumberUrl.h"

namespace quenbrook {
namespace {

using Json = nlohmann::json;
using test::AsBootstrapMatcher;
using test::IpBootstrapMatcher;

// A text that fails to parse is reported as a test failure naming it. An empty IpPrefix is
// returned so the test goes on instead of throwing on an empty optional.
IpPrefix Prefix(const char* text) {
    const auto prefix = ParseIpPrefix(text);
    EXPECT_TRUE(prefix) << text;
    return prefix.value_or(IpPrefix{});
}

// The first base URL, or "none": the built-in files list the https one first.
std::string First(const std::vector<std::string>& urls) {
    return urls.empty() ? "none" : urls.front();
}

// The function-local statics parse each file once for the whole run, so the returned references
// stay valid. Any name other than "ipv4" or "ipv6" gives the ASN services.
const Json& Services(std::string_view file) {
    static const Json ipv4 = Json::parse(BuiltInIpv4Bootstrap())["services"];
    static const Json ipv6 = Json::parse(BuiltInIpv6Bootstrap())["services"];
    static const Json asn = Json::parse(BuiltInAsnBootstrap())["services"];
    return file == "ipv4" ? ipv4 : file == "ipv6" ? ipv6 : asn;
}

// Each table row compares `First` against these strings exactly, so the path and the trailing
// slash must match the built-in files character for character.
constexpr const char* kAfrinic = "https://rdap.afrinic.net/rdap/";
constexpr const char* kApnic = "https://rdap.apnic.net/";
constexpr const char* kArin = "https://rdap.arin.net/registry/";
constexpr const char* kLacnic = "https://rdap.lacnic.net/rdap/";
constexpr const char* kRipe = "https://rdap.db.ripe.net/";

// One table row: the query as typed and the expected first base URL, or "none" where no block
// should hold it.
struct IpCase {
    const char* query;
    const char* base;
};

// Lets gtest name a failing parameter by its query instead of printing the struct's bytes.
void PrintTo(const IpCase& row, std::ostream* out) {
    *out << row.query;
}

class BuiltInIpTable : public testing::TestWithParam<IpCase> {};

// The edges of the registries' blocks: the first and the last address of a block, the address
// after it that another registry holds, a block as wide as one of the file's, one wider than
// any, and an address of the other family.
TEST_P(BuiltInIpTable, ChoosesTheBlockThatHoldsTheQuery) {
    const IpCase& row = GetParam();
    const IpPrefix query = Prefix(row.query);
    const IpBootstrapMatcher v4(Services("ipv4"));
    const IpBootstrapMatcher v6(Services("ipv6"));
    // The query's family picks the matcher, because the IPv4 and IPv6 files are separate and
    // neither holds the other family's blocks.
    const IpBootstrapMatcher& matcher = query.family == IpFamily::V4 ? v4 : v6;
    EXPECT_EQ(First(matcher.Match(query)), row.base) << row.query;
}

INSTANTIATE_TEST_SUITE_P(
    Ipv4, BuiltInIpTable,
    testing::Values(IpCase{"1.0.0.0", kApnic}, IpCase{"1.255.255.255", kApnic},
                    IpCase{"2.0.0.0", kRipe}, IpCase{"2.255.255.255", kRipe},
                    IpCase{"3.0.0.0", kArin}, IpCase{"8.8.8.8", kArin},
                    IpCase{"41.0.0.0", kAfrinic}, IpCase{"41.255.255.255", kAfrinic},
                    IpCase{"177.0.0.0", kLacnic}, IpCase{"179.255.255.255", kLacnic},
                    IpCase{"41.0.0.0/8", kAfrinic}, IpCase{"41.128.0.0/9", kAfrinic},
                    IpCase{"40.0.0.0/7", "none"}, IpCase{"0.0.0.0/0", "none"}));

// 2610:200:: lies past the ARIN block that holds 2610::, so it matches nothing. 2001:4200::/22 is
// wider than the /23 AFRINIC block that holds its first address and also matches nothing.
// 2c0f:ffff::/32 and 2800::/12 are narrower than their blocks and match.
INSTANTIATE_TEST_SUITE_P(
    Ipv6, BuiltInIpTable,
    testing::Values(IpCase{"2001:4200::", kAfrinic},
                    IpCase{"2001:43ff:ffff:ffff:ffff:ffff:ffff:ffff", kAfrinic},
                    IpCase{"2001:4400::", kApnic}, IpCase{"2001:1200::", kLacnic},
                    IpCase{"2001:13ff:ffff:ffff:ffff:ffff:ffff:ffff", kLacnic},
                    IpCase{"2001:1400::", kRipe}, IpCase{"2600::", kArin},
                    IpCase{"260f:ffff:ffff:ffff:ffff:ffff:ffff:ffff", kArin},
                    IpCase{"2610::", kArin}, IpCase{"2610:200::", "none"},
                    IpCase{"2c0f:ffff::/32", kAfrinic}, IpCase{"2800::/12", kLacnic},
                    IpCase{"2001:4200::/22", "none"}, IpCase{"2000::/3", "none"},
                    IpCase{"::/0", "none"}));

TEST(IpBootstrapMatcher, PrefersTheLongestBlockWhateverTheOrderAndSkipsWhatIsNoBlock) {
    const Json services = Json::parse(R"([
      [["10.1.0.0/16"], ["https://narrow.test/"]],
      [["10.0.0.0/8", "not a block", 7, "10.1.2.0/33"], ["https://wide.test/", 5]],
      "no service", [["10.1.2.0/24"]], [["10.1.2.0/24"], []],
      [["10.1.2.0/24", "2001:db8::/32"], ["https://narrowest.test/"]],
      [["2001:db8::/48"], ["https://six.test/"]]])");
    const IpBootstrapMatcher matcher(services);
    EXPECT_EQ(First(matcher.Match(Prefix("10.1.2.3"))), "https://narrowest.test/");
    EXPECT_EQ(First(matcher.Match(Prefix("10.1.3.0/24"))), "https://narrow.test/");
    EXPECT_EQ(First(matcher.Match(Prefix("10.1.0.0/15"))), "https://wide.test/");
    // The wide service's URL list holds a number beside the string, and only the string comes
    // back.
    EXPECT_EQ(matcher.Match(Prefix("10.1.0.0/15")), std::vector<std::string>{"https://wide.test/"});
    EXPECT_EQ(First(matcher.Match(Prefix("10.0.0.0/7"))), "none");
    EXPECT_EQ(First(matcher.Match(Prefix("2001:db8::1"))), "https://six.test/");
    // 2001:db8:1::/48 lies inside 2001:db8::/32 but outside 2001:db8::/48, so the narrowest
    // service's IPv6 key is the only fit.
    EXPECT_EQ(First(matcher.Match(Prefix("2001:db8:1::/48"))), "https://narrowest.test/");
    // A services value that is an object, not an array, yields no URLs rather than an error.
    EXPECT_EQ(First(IpBootstrapMatcher(Json::object()).Match(Prefix("10.1.2.3"))), "none");
}

TEST(IpKeyFit, GivesTheKeysLengthWhenItHoldsTheQuery) {
    EXPECT_EQ(IpKeyFit("10.0.0.0/8", Prefix("10.2.3.4")), 8U);
    EXPECT_EQ(IpKeyFit("10.0.0.0/8", Prefix("10.0.0.0/8")), 8U);
    EXPECT_EQ(IpKeyFit("10.0.0.0/8", Prefix("10.0.0.0/7")), std::nullopt);
    EXPECT_EQ(IpKeyFit("10.0.0.0/8", Prefix("11.0.0.0")), std::nullopt);
    EXPECT_EQ(IpKeyFit("::/0", Prefix("10.0.0.0")), std::nullopt);
    EXPECT_EQ(IpKeyFit("com", Prefix("10.0.0.0")), std::nullopt);
}

struct AsCase {
    std::uint32_t number;
    const char* base;
};

void PrintTo(const AsCase& row, std::ostream* out) {
    *out << row.number;
}

class BuiltInAsTable : public testing::TestWithParam<AsCase> {};

TEST_P(BuiltInAsTable, ChoosesTheRangeThatHoldsTheNumber) {
    const AsBootstrapMatcher matcher(Services("asn"));
    EXPECT_EQ(First(matcher.Match(GetParam().number)), GetParam().base) << GetParam().number;
}

// The rows sit at range ends where registries interleave: 1876 is ARIN, 1877 to 1901 are RIPE, and
// 1902 goes back to ARIN. 0 and 4294967295 fall outside every range in the file.
INSTANTIATE_TEST_SUITE_P(Asn, BuiltInAsTable,
                         testing::Values(AsCase{0, "none"}, AsCase{1, kArin}, AsCase{1876, kArin},
                                         AsCase{1877, kRipe}, AsCase{1901, kRipe},
                                         AsCase{1902, kArin}, AsCase{2043, kRipe},
                                         AsCase{4608, kApnic}, AsCase{4865, kApnic},
                                         AsCase{27648, kLacnic}, AsCase{28671, kLacnic},
                                         AsCase{36864, kAfrinic}, AsCase{37887, kAfrinic},
                                         AsCase{330751, kAfrinic}, AsCase{4294967295U, "none"}));

// The wide service's keys include a reversed range, a leading minus, a non-number and a range past
// 32 bits; only "100-200" is usable. "300" is a single-number key. 150 lies in both 100-200 and
// 150-160, and the narrower range wins. 161 lies only in the wide range, and 99 lies in none.
TEST(AsBootstrapMatcher, PrefersTheNarrowestRangeAndSkipsWhatIsNoRange) {
    const Json services = Json::parse(R"([
      [["100-200", "200-100", "-5", "x", "4294967296-4294967297"], ["https://wide.test/"]],
      [["150-160", "300"], ["https://narrow.test/"]]])");
    const AsBootstrapMatcher matcher(services);
    EXPECT_EQ(First(matcher.Match(150)), "https://narrow.test/");
    EXPECT_EQ(First(matcher.Match(161)), "https://wide.test/");
    EXPECT_EQ(First(matcher.Match(300)), "https://narrow.test/");
    EXPECT_EQ(First(matcher.Match(99)), "none");
    // The range above 32 bits must not match the largest 32-bit number.
    EXPECT_EQ(First(matcher.Match(4294967295U)), "none");
    EXPECT_EQ(AsKeyFit("100-200", 100), 100U);
    EXPECT_EQ(AsKeyFit("100-200", 201), std::nullopt);
    // A leading plus sign is not accepted as part of a range key.
    EXPECT_EQ(AsKeyFit("+100-200", 150), std::nullopt);
}

// The builders join base and path with exactly one slash, whether or not the base ends in one. A
// prefix query keeps its length in the path, and the AS number is written in decimal.
TEST(NumberUrl, JoinsTheBaseAndThePathWithOneSlash) {
    EXPECT_EQ(RdapIpUrl("https://rdap.test/", Prefix("192.0.2.1")),
              "https://rdap.test/ip/192.0.2.1");
    EXPECT_EQ(RdapIpUrl("https://rdap.test/rdap", Prefix("2001:db8::/32")),
              "https://rdap.test/rdap/ip/2001:db8::/32");
    EXPECT_EQ(RdapAutnumUrl("https://rdap.test/rdap/", 4294967294U),
              "https://rdap.test/rdap/autnum/4294967294");
    EXPECT_EQ(RdapAutnumUrl("https://rdap.test", 15169), "https://rdap.test/autnum/15169");
}

// Each built-in file must parse as JSON with version "1.0", a string publication field and exactly
// five services.
TEST(BuiltInNumberBootstrap, CarriesIanasShapeAndTheSourceDate) {
    for (const std::string_view file :
         {BuiltInIpv4Bootstrap(), BuiltInIpv6Bootstrap(), BuiltInAsnBootstrap()}) {
        const Json document = Json::parse(file);
        EXPECT_EQ(document["version"], "1.0");
        EXPECT_TRUE(document["publication"].is_string());
        EXPECT_EQ(document["services"].size(), 5U);
    }
}

}  // namespace
}  // namespace quenbrook
