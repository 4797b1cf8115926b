/*
 * Tests how RDAP number answers become text. IpNetworkText and AutnumText turn a parsed network or
 * AS-number object into CRLF-ended label lines. The tests compare whole outputs, look for
 * fragments, or feed answers the renderers must refuse or must keep as plain data. A refusal must
 * throw NumberAnswerError carrying a NumberAnswerFailure and the exact sentence shown. A raised
 * StopFlag must end rendering with an RdapError. Hostile strings are judged by
 * test::RdapTextRuleBreak, which must return empty. CoveringBlocks, which splits an address range
 * into prefixes, is tested last through a small formatting helper.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "RdapTextRule.h"
#include "lookup/StopFlag.h"
#include "number/CoveringBlocks.h"
#include "number/NumberAnswerError.h"
#include "number/render/AutnumText.h"
#include "number/render/IpNetworkText.h"

namespace quenbrook {
namespace {

using Json = nlohmann::json;

// Serves as the URL asked. The redirect test also passes it as a hop, and because it equals the
// URL asked, that hop must not produce a "Redirected to" line.
constexpr const char* kArinUrl = "https://rdap.arin.test/registry/ip/192.0.2.77";

// A network as ARIN shapes one: the cidr0 extension, the organisation as registrant with its
// abuse, technical and NOC contacts nested inside it, events, remarks and notices.
const char* kArinNetwork = R"({
  "objectClassName": "ip network", "handle": "NET-198-18-0-0-1",
  "startAddress": "198.18.0.0", "endAddress": "198.19.255.255", "ipVersion": "v4",
  "name": "EXAMPLE-NET", "type": "DIRECT ALLOCATION", "parentHandle": "NET-198-0-0-0-0",
  "status": ["active"],
  "cidr0_cidrs": [{"v4prefix": "198.18.0.0", "length": 15}],
  "events": [{"eventAction": "last changed", "eventDate": "2024-05-06T07:08:09-04:00"},
             {"eventAction": "registration", "eventDate": "1999-01-02T03:04:05-05:00"}],
  "remarks": [{"title": "Registration Comments", "description": ["Line one", "Line two"]}],
  "notices": [{"title": "Terms of Service", "description": ["By using the service you agree."],
               "links": [{"href": "https://www.arin.test/tos"}]}],
  "entities": [{
    "objectClassName": "entity", "handle": "EXMPL", "roles": ["registrant"],
    "vcardArray": ["vcard", [["version", {}, "text", "4.0"], ["fn", {}, "text", "Example LLC"],
                             ["adr", {"label": "1 Main St\nAnytown\nUS"}, "text",
                              ["", "", "", "", "", "", ""]], ["kind", {}, "text", "org"]]],
    "entities": [
      {"handle": "NOC-ARIN", "roles": ["noc"],
       "vcardArray": ["vcard", [["fn", {}, "text", "Network Operations"],
                                ["email", {}, "text", "noc@example.test"]]]},
      {"handle": "ABUSE-ARIN", "roles": ["abuse"],
       "vcardArray": ["vcard", [["fn", {}, "text", "Abuse Desk"],
                                ["email", {}, "text", "abuse@example.test"],
                                ["tel", {"type": ["work", "voice"]}, "uri", "tel:+1-555-0100"]]]}
    ]}]
})";

// Pins the whole layout. NetRange joins start and end, and CIDR comes from cidr0. Organization is
// the registrant's fn with its handle in brackets. "last changed" becomes Updated and
// "registration" becomes RegDate. The nested abuse contact is listed before the registrant, and
// its tel: scheme is dropped. The adr label's newlines become ", ". The version and kind vCard
// entries show nowhere. Remarks and notices follow a blank line, indented by two spaces.
TEST(IpNetworkText, ShowsAnArinNetworkInTheShapeOfItsWhoisAnswer) {
    EXPECT_EQ(IpNetworkText(Json::parse(kArinNetwork), kArinUrl),
              "RDAP URL: https://rdap.arin.test/registry/ip/192.0.2.77\r\n"
              "NetRange: 198.18.0.0 - 198.19.255.255\r\n"
              "CIDR: 198.18.0.0/15\r\n"
              "NetName: EXAMPLE-NET\r\n"
              "Handle: NET-198-18-0-0-1\r\n"
              "Parent: NET-198-0-0-0-0\r\n"
              "NetType: DIRECT ALLOCATION\r\n"
              "Organization: Example LLC (EXMPL)\r\n"
              "Updated: 2024-05-06T07:08:09-04:00\r\n"
              "RegDate: 1999-01-02T03:04:05-05:00\r\n"
              "Status: active\r\n"
              "Abuse ID: ABUSE-ARIN\r\n"
              "Abuse Name: Abuse Desk\r\n"
              "Abuse Email: abuse@example.test\r\n"
              "Abuse Phone: +1-555-0100\r\n"
              "Registrant ID: EXMPL\r\n"
              "Registrant Name: Example LLC\r\n"
              "Registrant Address: 1 Main St, Anytown, US\r\n"
              "NOC ID: NOC-ARIN\r\n"
              "NOC Name: Network Operations\r\n"
              "NOC Email: noc@example.test\r\n"
              "\r\n"
              "  Registration Comments\r\n"
              "  Line one\r\n"
              "  Line two\r\n"
              "\r\n"
              "  Terms of Service\r\n"
              "  By using the service you agree.\r\n"
              "  Link: https://www.arin.test/tos\r\n");
}

// RIPE NCC gives no cidr0 and puts every contact at the top; its ranges need not be one block.
TEST(IpNetworkText, ComputesTheCidrOfARipeRangeAndKeepsItsContactsByRole) {
    const Json network = Json::parse(R"({
      "objectClassName": "ip network", "handle": "193.0.0.0 - 193.0.11.255",
      "startAddress": "193.0.0.0", "endAddress": "193.0.11.255", "name": "RIPE-NCC",
      "type": "ASSIGNED PA", "country": "NL", "parentHandle": "193.0.0.0 - 193.0.23.255",
      "entities": [
        {"handle": "ORG-RIEN1-RIPE", "roles": ["registrant"],
         "vcardArray": ["vcard", [["fn", {}, "text", "Reseaux IP Europeens"],
                                  ["org", {}, "text", "RIPE NCC"]]]},
        {"handle": "OPS4-RIPE", "roles": ["administrative", "technical"]},
        {"handle": "ops4-ripe", "roles": ["abuse"],
         "vcardArray": ["vcard", [["email", {}, "text", "abuse@ripe.test"]]]}]})");
    const std::string text = IpNetworkText(network, "https://rdap.ripe.test/ip/193.0.6.139");
    EXPECT_NE(text.find("\r\nCIDR: 193.0.0.0/21, 193.0.8.0/22\r\n"), std::string::npos) << text;
    // Organization takes the vCard's org value "RIPE NCC" rather than its fn, and Country comes
    // directly before it.
    EXPECT_NE(text.find("\r\nCountry: NL\r\nOrganization: RIPE NCC (ORG-RIEN1-RIPE)\r\n"),
              std::string::npos)
        << text;
    // The abuse contact comes last in the entity array but must be listed before the registrant.
    EXPECT_LT(text.find("Abuse Email: abuse@ripe.test"), text.find("Registrant ID:")) << text;
    // An entity with two roles and no vCard gets one "Contact:" line naming both roles in short
    // form, then its ID. The abuse entity's handle differs from this one only in case, and it
    // stays a separate contact.
    EXPECT_NE(text.find("Contact: Admin, Tech\r\nContact ID: OPS4-RIPE\r\n"), std::string::npos)
        << text;
    EXPECT_EQ(test::RdapTextRuleBreak(text), "");
}

// In cidr0, the entry with only a length and the bare string carry no v6prefix and must add
// nothing. After cidr0 is removed, the range gives the same /32, because its last 96 bits run from
// all zeros to all ones. An unparsable end address drops the CIDR line without refusing the
// answer.
TEST(IpNetworkText, ReadsIpv6BlocksFromCidr0AndFromTheRange) {
    Json network = Json::parse(R"({"objectClassName": "ip network",
      "startAddress": "2001:db8::", "endAddress": "2001:db8:ffff:ffff:ffff:ffff:ffff:ffff",
      "cidr0_cidrs": [{"v6prefix": "2001:db8::", "length": 32}, {"length": 7}, "x"]})");
    EXPECT_NE(IpNetworkText(network, "u").find("\r\nCIDR: 2001:db8::/32\r\n"), std::string::npos);
    network.erase("cidr0_cidrs");
    EXPECT_NE(IpNetworkText(network, "u").find("\r\nCIDR: 2001:db8::/32\r\n"), std::string::npos);
    network["endAddress"] = "not an address";
    EXPECT_EQ(IpNetworkText(network, "u").find("CIDR"), std::string::npos);
}

// A range prints as "start - end". The "last update of RDAP database" event becomes a closing ">>>
// ... <<<" line instead of an Updated line. The abuse contact has no handle, so it gets no ID
// line. Its phone, given as text rather than a tel URI, is printed as written.
TEST(AutnumText, ShowsARangeOfAsNumbersAndASingleOne) {
    Json autnum = Json::parse(R"({
      "objectClassName": "autnum", "handle": "AS1877", "startAutnum": 1877, "endAutnum": 1901,
      "name": "EU-ZZ-1877", "country": "EU", "status": ["active"],
      "events": [{"eventAction": "registration", "eventDate": "2002-09-19T00:00:00Z"},
                 {"eventAction": "last update of RDAP database", "eventDate": "2026-01-01"}],
      "entities": [{"handle": "ORG-X", "roles": ["registrant"],
                    "vcardArray": ["vcard", [["fn", {}, "text", "Example Networks"]]]},
                   {"roles": ["abuse"], "vcardArray": ["vcard", [
                      ["email", {}, "text", "abuse@as.test"], ["tel", {}, "text", "+31 20"]]]}]})");
    EXPECT_EQ(AutnumText(autnum, "https://rdap.ripe.test/autnum/1880"),
              "RDAP URL: https://rdap.ripe.test/autnum/1880\r\n"
              "ASNumber: 1877 - 1901\r\n"
              "ASName: EU-ZZ-1877\r\n"
              "Handle: AS1877\r\n"
              "Country: EU\r\n"
              "Organization: Example Networks (ORG-X)\r\n"
              "RegDate: 2002-09-19T00:00:00Z\r\n"
              "Status: active\r\n"
              "Abuse Email: abuse@as.test\r\n"
              "Abuse Phone: +31 20\r\n"
              "Registrant ID: ORG-X\r\n"
              "Registrant Name: Example Networks\r\n"
              ">>> Last update of RDAP database: 2026-01-01 <<<\r\n");
    // An end equal to the start prints a single number, just as a missing end does below.
    autnum["endAutnum"] = 1877;
    EXPECT_NE(AutnumText(autnum, "u").find("\r\nASNumber: 1877\r\n"), std::string::npos);
    autnum.erase("endAutnum");
    EXPECT_NE(AutnumText(autnum, "u").find("\r\nASNumber: 1877\r\n"), std::string::npos);
}

// One refused answer: the JSON text, which renderer gets it, and what the thrown NumberAnswerError
// must report.
struct RefusedCase {
    const char* answer;
    bool asNumber;  // rendered as an AS number rather than a network
    // Compared with NumberAnswerError::Failure().
    NumberAnswerFailure failure;
    // Must equal what() byte for byte, quoting included.
    const char* sentence;
};

// gtest finds this overload by argument lookup, so a failing row is shown by its JSON rather than
// as raw bytes.
void PrintTo(const RefusedCase& row, std::ostream* out) {
    *out << row.answer;
}

class NumberTextRefuses : public testing::TestWithParam<RefusedCase> {};

// Reaching ADD_FAILURE means the renderer accepted the answer. Every refusal, including those for
// AS numbers, must report RdapFailure::NotDomain as its kind.
TEST_P(NumberTextRefuses, WhatIsNotTheObjectAskedFor) {
    const RefusedCase& row = GetParam();
    const Json answer = Json::parse(row.answer);
    try {
        // Both results are discarded; only the exception matters.
        row.asNumber ? AutnumText(answer, "u") : IpNetworkText(answer, "u");
        ADD_FAILURE() << row.answer;
    } catch (const NumberAnswerError& error) {
        EXPECT_EQ(error.Failure(), row.failure);
        EXPECT_EQ(error.Kind(), RdapFailure::NotDomain);
        EXPECT_STREQ(error.what(), row.sentence);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Answers, NumberTextRefuses,
    testing::Values(
        RefusedCase{R"({"objectClassName": "domain", "startAddress": "192.0.2.0"})", false,
                    NumberAnswerFailure::WrongClass,
                    "The server sent an object of the class \"domain\" where an IP network was "
                    "asked for."},
        RefusedCase{R"({"startAddress": "192.0.2.0"})", false, NumberAnswerFailure::WrongClass,
                    "The server sent an answer without an object class where an IP network was "
                    "asked for."},
        RefusedCase{R"({"objectClassName": "ip network", "startAddress": "192.0.2.0"})", true,
                    NumberAnswerFailure::WrongClass,
                    "The server sent an object of the class \"ip network\" where an AS number "
                    "was asked for."},
        RefusedCase{R"({"objectClassName": "a\r\nNetName: x\u0000"})", false,
                    NumberAnswerFailure::WrongClass,
                    "The server sent an object of the class \"a  NetName: x\\u{0000}\" where an "
                    "IP network was asked for."},
        RefusedCase{R"({"objectClassName": "ip network", "endAddress": "192.0.2.255"})", false,
                    NumberAnswerFailure::NoStartAddress,
                    "The server's IP network has no start address."},
        RefusedCase{R"({"objectClassName": "IP Network", "startAddress": "192.0.2"})", false,
                    NumberAnswerFailure::NoStartAddress,
                    "The server's IP network gives no valid start address."},
        RefusedCase{R"({"objectClassName": "autnum", "endAutnum": 5})", true,
                    NumberAnswerFailure::NoStartAutnum,
                    "The server's AS number object gives no AS number."}));

// Every string a server chose, with line breaks, NULs, C1 controls and the renderer's own
// labels inside, in every place the text shows one.
TEST(NumberText, KeepsTheServersStringsData) {
    // Holds CRLF, a copy of the NetName label, a NUL, a bare LF, the C1 control U+0085 and a CIDR
    // label. Every field set to it must come out without starting a line of its own.
    const std::string evil = "x\r\nNetName: evil\u0000\n\u0085CIDR: 0.0.0.0/0\r";
    Json network = Json::parse(kArinNetwork);
    // Setting endAddress also breaks the range, so the CIDR line cannot be worked out from it.
    for (const char* key : {"handle", "name", "type", "parentHandle", "country", "endAddress"}) {
        network[key] = evil;
    }
    network["status"] = {evil};
    // Both prefix and length are strings, where the ARIN sample has a number for length.
    network["cidr0_cidrs"] = {{{"v4prefix", evil}, {"length", evil}}};
    network["events"] = {{{"eventAction", evil}, {"eventDate", evil}}};
    network["remarks"][0]["title"] = evil;
    network["notices"][0]["links"][0]["href"] = evil;
    network["entities"][0]["handle"] = evil;
    // The added role sits beside "registrant", so the entity is still rendered and its bad role
    // must be kept as data.
    network["entities"][0]["roles"] = {"registrant", evil};
    // entities[0].entities[1] is the abuse contact; [1][1] picks its email entry and [3] that
    // entry's value.
    network["entities"][0]["entities"][1]["vcardArray"][1][1][3] = evil;
    // The hostile string is also the URL asked, so the RDAP URL line is tested too.
    const std::string text = IpNetworkText(network, evil);
    EXPECT_EQ(test::RdapTextRuleBreak(text), "") << text;
    // The checks require that no injected label starts a line, which would happen if a break in
    // the string survived.
    EXPECT_EQ(text.find("\r\nNetName: evil"), std::string::npos) << text;
    EXPECT_EQ(text.find("\r\nCIDR: 0.0.0.0"), std::string::npos) << text;

    // Here startAutnum is a string, not missing. The test expects AutnumText to return text rather
    // than throw, since an escaped exception would fail it.
    Json autnum = Json::parse(R"({"objectClassName": "autnum"})");
    for (const char* key : {"startAutnum", "endAutnum", "name", "handle", "country"}) {
        autnum[key] = evil;
    }
    const std::string asText = AutnumText(autnum, evil);
    EXPECT_EQ(test::RdapTextRuleBreak(asText), "") << asText;
    EXPECT_EQ(asText.find("\r\nNetName: evil"), std::string::npos) << asText;
}

// The way to the answer shows under the URL asked: a redirect's end (not when it led nowhere
// else) and a request that went out in plain http.
TEST(NumberText, SaysWhereARedirectLedAndThatAWayWasPlainHttp) {
    const std::string led = "https://rdap.ripe.test/ip/192.0.2.77";
    const Json network = Json::parse(kArinNetwork);
    const Json autnum = Json::parse(R"({"objectClassName": "autnum", "startAutnum": 1})");
    // The hops passed in, and what must directly follow the RDAP URL line in the network text.
    struct Case {
        NumberHops hops;
        std::string second;
    };
    // In order: no hops; a hop equal to the URL asked, which is not a redirect; a real redirect; a
    // redirect over plain http, where Transport follows Redirected; and plain http with no
    // redirect.
    for (const Case& c : {Case{{}, "NetRange: "}, Case{{kArinUrl}, "NetRange: "},
                          Case{{led}, "Redirected to: " + led + "\r\nNetRange: "},
                          Case{{led, true}, "Redirected to: " + led + "\r\nTransport: "},
                          Case{{{}, true}, "Transport: plain http"}}) {
        SCOPED_TRACE(c.second);
        const std::string first = "RDAP URL: " + std::string(kArinUrl) + "\r\n";
        // rfind with position 0 can only match at the start, so comparing its result with 0 tests
        // for a prefix.
        EXPECT_EQ(IpNetworkText(network, kArinUrl, nullptr, c.hops).rfind(first + c.second, 0), 0u);
        const std::string asText = AutnumText(autnum, kArinUrl, nullptr, c.hops);
        EXPECT_EQ(asText.rfind(first, 0), 0u);
        // The AS-number text must carry a redirect line exactly when the network case expects one.
        // Its transport line is not checked.
        EXPECT_EQ(asText.find("Redirected to: ") != std::string::npos,
                  c.second.rfind("Redirected", 0) == 0);
    }
}

// The stop is raised before either call, so both must throw at once. Only the AS-number call's
// kind is checked for Stopped.
TEST(NumberText, EndsAtARaisedStop) {
    StopFlag stop;
    stop.Request();
    const Json network = Json::parse(kArinNetwork);
    EXPECT_THROW(IpNetworkText(network, "u", &stop), RdapError);
    try {
        AutnumText(Json::parse(R"({"objectClassName": "autnum", "startAutnum": 1})"), "u", &stop);
        ADD_FAILURE();
    } catch (const RdapError& error) {
        EXPECT_EQ(error.Kind(), RdapFailure::Stopped);
    }
}

// Text that does not parse becomes a default IpPrefix instead of an empty optional, so the range
// checks below still reach CoveringBlocks.
IpPrefix Address(const char* text) {
    return ParseIpPrefix(text).value_or(IpPrefix{});
}

// Joins the block texts with spaces and appends " more" when the cap of most blocks left part of
// the range uncovered.
std::string Cover(const char* first, const char* last, std::size_t most = 16) {
    const BlockCover cover = CoveringBlocks(Address(first), Address(last), most);
    std::string blocks;
    for (const IpPrefix& block : cover.blocks) {
        blocks += (blocks.empty() ? "" : " ") + block.Text();
    }
    return blocks + (cover.more ? " more" : "");
}

TEST(CoveringBlocks, GivesTheFewestBlocksThatHoldTheRangeExactly) {
    EXPECT_EQ(Cover("10.0.0.0", "10.0.0.255"), "10.0.0.0/24");
    // A single address prints without a prefix length.
    EXPECT_EQ(Cover("10.0.0.7", "10.0.0.7"), "10.0.0.7");
    // An odd start stands alone, 2–3 and 4–5 pair into /31 blocks, and the even end 6 stands
    // alone: four blocks.
    EXPECT_EQ(Cover("10.0.0.1", "10.0.0.6"), "10.0.0.1 10.0.0.2/31 10.0.0.4/31 10.0.0.6");
    EXPECT_EQ(Cover("0.0.0.0", "255.255.255.255"), "0.0.0.0/0");
    EXPECT_EQ(Cover("255.255.255.254", "255.255.255.255"), "255.255.255.254/31");
    EXPECT_EQ(Cover("::", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:ffff"), "::/0");
    EXPECT_EQ(Cover("2001:db8::", "2001:db8:1:ffff:ffff:ffff:ffff:ffff"), "2001:db8::/47");
    // The same range needs 254 blocks. A cap of 3 keeps the first three and marks the rest.
    EXPECT_EQ(Cover("::1", "ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe", 3),
              "::1 ::2/127 ::4/126 more");
    const BlockCover all =
        CoveringBlocks(Address("::1"), Address("ffff:ffff:ffff:ffff:ffff:ffff:ffff:fffe"), 300);
    EXPECT_EQ(all.blocks.size(), 254U);
    EXPECT_FALSE(all.more);
    // A reversed range and a range mixing IPv4 with IPv6 both give no blocks.
    EXPECT_EQ(Cover("10.0.0.2", "10.0.0.1"), "");
    EXPECT_EQ(Cover("10.0.0.1", "::2"), "");
}

}  // namespace
}  // namespace quenbrook
