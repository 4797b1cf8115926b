/*
 * Checks ReadField's sorting of a typed field into a network, AS number, name, special-purpose
 * value or malformed text. It runs one parameterised table over addresses, AS numbers, names,
 * full-width forms and embedded controls. For the first three kinds the table gives the exact
 * canonical text to query. For the other two it gives a fragment that the explanation line must
 * contain. A last test checks how a field with control bytes, or a very long one, is echoed back
 * in that line.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "number/FieldQuery.h"

namespace quenbrook {
namespace {

struct FieldCase {
    const char* field;
    FieldKind kind;
    // Its meaning depends on kind, as the test body below splits it.
    const char* text;  // the canonical form, or a part the line must hold
};

// Prints only the field, so a failing parameter is named by what was typed rather than by its raw
// struct bytes.
void PrintTo(const FieldCase& row, std::ostream* out) {
    *out << row.field;
}

class FieldQueryTable : public testing::TestWithParam<FieldCase> {};

TEST_P(FieldQueryTable, SortsTheFieldAndSaysWhyNoQueryIsMade) {
    const FieldCase& row = GetParam();
    const FieldQuery query = ReadField(row.field);
    EXPECT_EQ(query.kind, row.kind) << row.field;
    // For these two kinds no query is made. The line is one sentence ending in a full stop, with
    // no CR or LF that could break it across lines.
    if (row.kind == FieldKind::Special || row.kind == FieldKind::Malformed) {
        EXPECT_NE(query.line.find(row.text), std::string::npos) << query.line;
        EXPECT_TRUE(query.line.ends_with(".")) << query.line;
        EXPECT_EQ(query.line.find_first_of("\r\n"), std::string::npos) << query.line;
    } else {
        // A queryable field must give exactly the canonical text and no explanation.
        EXPECT_EQ(query.text, row.text) << row.field;
        EXPECT_TRUE(query.line.empty()) << query.line;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, FieldQueryTable,
    testing::Values(
        FieldCase{"8.8.8.8", FieldKind::Network, "8.8.8.8"},
        FieldCase{" \t8.8.8.8\r\n", FieldKind::Network, "8.8.8.8"},
        FieldCase{"8.8.8.0/24", FieldKind::Network, "8.8.8.0/24"},
        FieldCase{"8.8.8.8/32", FieldKind::Network, "8.8.8.8"},
        FieldCase{"0.0.0.0/0", FieldKind::Network, "0.0.0.0/0"},
        FieldCase{"2001:4860:4860::8888", FieldKind::Network, "2001:4860:4860::8888"},
        FieldCase{"2001:4860:4860:0:0:0:0:8888", FieldKind::Network, "2001:4860:4860::8888"},
        FieldCase{"2001:4860:4860:0000:0000:0000:0000:8888", FieldKind::Network,
                  "2001:4860:4860::8888"},
        FieldCase{"2A00:1450::/32", FieldKind::Network, "2a00:1450::/32"},
        FieldCase{"2a00:1450::1.2.3.4", FieldKind::Network, "2a00:1450::102:304"},
        FieldCase{"1.2.3", FieldKind::Malformed, "expected an IPv4 address"},
        FieldCase{"1.2.3.4.5", FieldKind::Malformed, "expected an IPv4 address"},
        FieldCase{"256.1.1.1", FieldKind::Malformed, "expected an IPv4 address"},
        FieldCase{"010.1.1.1", FieldKind::Malformed, "no leading zeros"},
        FieldCase{"1.2.3.4/33", FieldKind::Malformed, "expected an IPv4 address"},
        FieldCase{"1.2.3.0/024", FieldKind::Malformed, "expected an IPv4 address"},
        FieldCase{"1.2.3.0/", FieldKind::Malformed, "expected an IPv4 address"},
        FieldCase{"1.2.3.0/24/8", FieldKind::Malformed, "expected an IPv4 address"},
        FieldCase{"8.8.8.8/24", FieldKind::Malformed, "the block is 8.8.8.0/24"},
        FieldCase{"2001:4860::1/32", FieldKind::Malformed, "the block is 2001:4860::/32"},
        FieldCase{"2001:4860::/129", FieldKind::Malformed, "expected an IPv6 address"},
        FieldCase{"2001:4860:::1", FieldKind::Malformed, "expected an IPv6 address"},
        FieldCase{"fe80::1%eth0", FieldKind::Malformed, "expected an IPv6 address"},
        FieldCase{"1:2:3:4:5:6:7:8:9", FieldKind::Malformed, "expected an IPv6 address"},
        FieldCase{"::ffff:8.8.8.8", FieldKind::Special, "look up 8.8.8.8 itself"},
        FieldCase{"::ffff:0:0/96", FieldKind::Special, "IPv4-mapped"},
        // The special-purpose blocks, at their edges and inside.
        FieldCase{"10.0.0.0", FieldKind::Special, "10.0.0.0/8, private-use"},
        FieldCase{"10.255.255.255", FieldKind::Special, "10.0.0.0/8"},
        FieldCase{"11.0.0.0", FieldKind::Network, "11.0.0.0"},
        FieldCase{"172.16.0.1", FieldKind::Special, "172.16.0.0/12"},
        FieldCase{"172.31.255.255", FieldKind::Special, "172.16.0.0/12"},
        FieldCase{"172.32.0.0", FieldKind::Network, "172.32.0.0"},
        FieldCase{"192.168.1.0/24", FieldKind::Special, "192.168.0.0/16"},
        FieldCase{"192.168.0.0/15", FieldKind::Network, "192.168.0.0/15"},
        FieldCase{"127.0.0.1", FieldKind::Special, "loopback"},
        FieldCase{"192.0.2.7", FieldKind::Special, "TEST-NET-1"},
        FieldCase{"198.51.100.0/24", FieldKind::Special, "TEST-NET-2"},
        FieldCase{"203.0.113.255", FieldKind::Special, "TEST-NET-3"},
        FieldCase{"169.254.10.1", FieldKind::Special, "link-local"},
        FieldCase{"100.64.0.1", FieldKind::Special, "carrier-grade NAT"},
        FieldCase{"100.128.0.1", FieldKind::Network, "100.128.0.1"},
        FieldCase{"0.0.0.0", FieldKind::Special, "all-zero address"},
        FieldCase{"224.0.0.251", FieldKind::Special, "multicast"},
        FieldCase{"240.0.0.1", FieldKind::Special, "240.0.0.0/4, reserved"},
        FieldCase{"255.255.255.255", FieldKind::Special, "broadcast"},
        FieldCase{"::", FieldKind::Special, "all-zero address"},
        FieldCase{"::1", FieldKind::Special, "loopback"},
        FieldCase{"2001:db8::1", FieldKind::Special, "2001:db8::/32, documentation"},
        FieldCase{"2001:db8::/32", FieldKind::Special, "documentation"},
        FieldCase{"2001:db8::/31", FieldKind::Network, "2001:db8::/31"},
        FieldCase{"fe80::1", FieldKind::Special, "fe80::/10, link-local"},
        FieldCase{"fd12:3456::1", FieldKind::Special, "fc00::/7, unique local"},
        FieldCase{"ff02::1", FieldKind::Special, "multicast"}));

// Letter case of the prefix and a trailing blank are ignored, and bare digits gain the prefix. The
// range is 0 to 4294967295, so one past it is malformed, and leading zeros are refused. Reserved
// and documentation ranges are probed at both ends, with 64495 just below the first documentation
// range staying ordinary.
INSTANTIATE_TEST_SUITE_P(
    AsNumbers, FieldQueryTable,
    testing::Values(FieldCase{"AS15169", FieldKind::AsNumber, "AS15169"},
                    FieldCase{"as15169", FieldKind::AsNumber, "AS15169"},
                    FieldCase{"As15169 ", FieldKind::AsNumber, "AS15169"},
                    FieldCase{"15169", FieldKind::AsNumber, "AS15169"},
                    FieldCase{"4199999999", FieldKind::AsNumber, "AS4199999999"},
                    FieldCase{"AS99999999999", FieldKind::Malformed, "from 0 to 4294967295"},
                    FieldCase{"4294967296", FieldKind::Malformed, "from 0 to 4294967295"},
                    FieldCase{"AS015169", FieldKind::Malformed, "without leading zeros"},
                    FieldCase{"AS0", FieldKind::Special, "AS0, reserved"},
                    FieldCase{"0", FieldKind::Special, "AS0"},
                    FieldCase{"AS23456", FieldKind::Special, "AS_TRANS"},
                    FieldCase{"AS64495", FieldKind::AsNumber, "AS64495"},
                    FieldCase{"AS64496", FieldKind::Special, "AS64496-AS64511, documentation"},
                    FieldCase{"AS64511", FieldKind::Special, "documentation"},
                    FieldCase{"AS64512", FieldKind::Special, "AS64512-AS65534, private-use"},
                    FieldCase{"AS65534", FieldKind::Special, "private-use"},
                    FieldCase{"AS65535", FieldKind::Special, "AS65535, reserved"},
                    FieldCase{"AS65536", FieldKind::Special, "AS65536-AS65551, documentation"},
                    FieldCase{"AS65551", FieldKind::Special, "documentation"},
                    FieldCase{"AS4200000000", FieldKind::Special, "private-use"},
                    FieldCase{"AS4294967294", FieldKind::Special, "private-use"},
                    FieldCase{"4294967295", FieldKind::Special, "AS4294967295, reserved"}));

// The number prefix counts only when digits alone follow it: "as", "asn15169" and "AS-EXAMPLE"
// stay names. Leading digits do not make "123.com" a number. An empty field is a name with empty
// text.
INSTANTIATE_TEST_SUITE_P(Names, FieldQueryTable,
                         testing::Values(FieldCase{"example.com", FieldKind::Name, "example.com"},
                                         FieldCase{"  Example.COM\n", FieldKind::Name,
                                                   "Example.COM"},
                                         FieldCase{"as", FieldKind::Name, "as"},
                                         FieldCase{"asn15169", FieldKind::Name, "asn15169"},
                                         FieldCase{"123.com", FieldKind::Name, "123.com"},
                                         FieldCase{"AS-EXAMPLE", FieldKind::Name, "AS-EXAMPLE"},
                                         FieldCase{"", FieldKind::Name, ""}));

// Full-width digits, colons and stops, as an input method in full-width mode types them, are
// read as the address or number they spell, and the line names it in ASCII.
INSTANTIATE_TEST_SUITE_P(
    FullWidthForms, FieldQueryTable,
    testing::Values(
        FieldCase{"\xEF\xBC\x98.\xEF\xBC\x98.\xEF\xBC\x98.\xEF\xBC\x98", FieldKind::Network,
                  "8.8.8.8"},
        FieldCase{"\xEF\xBC\x98\xE3\x80\x82\xEF\xBC\x98\xEF\xBC\x8E\xEF\xBC\x98\xEF\xBD\xA1"
                  "\xEF\xBC\x98",
                  FieldKind::Network, "8.8.8.8"},
        FieldCase{"\xEF\xBC\x98.\xEF\xBC\x98.\xEF\xBC\x98.\xEF\xBC\x90\xEF\xBC\x8F\xEF\xBC\x92"
                  "\xEF\xBC\x94",
                  FieldKind::Network, "8.8.8.0/24"},
        FieldCase{"\xEF\xBC\x92\xEF\xBC\xA1\xEF\xBC\x90\xEF\xBC\x90\xEF\xBC\x9A\xEF\xBC\x91"
                  "\xEF\xBC\x94\xEF\xBC\x95\xEF\xBC\x90\xEF\xBC\x9A\xEF\xBC\x9A\xEF\xBC\x91",
                  FieldKind::Network, "2a00:1450::1"},
        FieldCase{"2a00:1450::\xEF\xBC\x91", FieldKind::Network, "2a00:1450::1"},
        FieldCase{"\xEF\xBC\xA1\xEF\xBC\xB3\xEF\xBC\x91\xEF\xBC\x95\xEF\xBC\x91\xEF\xBC\x96"
                  "\xEF\xBC\x99",
                  FieldKind::AsNumber, "AS15169"},
        FieldCase{"\xEF\xBC\x91\xEF\xBC\x95\xEF\xBC\x91\xEF\xBC\x96\xEF\xBC\x99",
                  FieldKind::AsNumber, "AS15169"},
        FieldCase{"\xEF\xBC\x98.\xEF\xBC\x98.\xEF\xBC\x98.\xEF\xBC\x98\xEF\xBC\x8F\xEF\xBC\x92"
                  "\xEF\xBC\x94",
                  FieldKind::Malformed, "8.8.8.8/24 is not something to look up: bits are set"},
        FieldCase{"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x97.0.0.1", FieldKind::Special,
                  "127.0.0.1 lies in 127.0.0.0/8, loopback"},
        FieldCase{"\xEF\xBC\x92\xEF\xBC\x95\xEF\xBC\x96.1.1.1", FieldKind::Malformed,
                  "256.1.1.1 is not something to look up: expected an IPv4 address"},
        // Names stay names, for their own reading to map or refuse.
        FieldCase{"a\xEF\xBC\x9A"
                  "b.com",
                  FieldKind::Name,
                  "a\xEF\xBC\x9A"
                  "b.com"},
        FieldCase{"\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93.com", FieldKind::Name,
                  "\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x93.com"},
        FieldCase{"paypal\xEF\xBC\x8F"
                  "evil.com",
                  FieldKind::Name,
                  "paypal\xEF\xBC\x8F"
                  "evil.com"}));

// A query is one line: a control character left inside once the field is trimmed is named, and
// nothing is asked.
INSTANTIATE_TEST_SUITE_P(
    ControlsInside, FieldQueryTable,
    testing::Values(
        FieldCase{"8.8.8.8\r\n8.8.4.4", FieldKind::Malformed,
                  "8.8.8.8  8.8.4.4 is not something to look up: it holds the control character "
                  "U+000D, which no query may hold."},
        FieldCase{"\tAS15169\nAS15170 ", FieldKind::Malformed, "the control character U+000A"},
        FieldCase{"example.com\r\nhelp", FieldKind::Malformed, "the control character U+000D"},
        FieldCase{"exa\tmple.com", FieldKind::Malformed, "the control character U+0009"},
        FieldCase{"exa\x7Fmple.com", FieldKind::Malformed, "the control character U+007F"}));

// Field and line are compared directly here rather than through the table.
TEST(FieldQuery, EchoesAHostileFieldInSingleByteForm) {
    const FieldQuery query = ReadField("1.2.3.4\n5\x01:");
    EXPECT_EQ(query.kind, FieldKind::Malformed);
    // The explicit length 3 keeps the 0x01 byte in the set searched for. None of these may reach
    // the line. The byte shows as the escape checked next instead.
    EXPECT_EQ(query.line.find_first_of(std::string("\r\n\x01", 3)), std::string::npos);
    EXPECT_NE(query.line.find("\\u{0001}"), std::string::npos) << query.line;
    // A NUL is echoed as an escape and named by its code point, in a line checked word for word.
    const FieldQuery nul = ReadField(std::string("exa\0mple.com", 12));
    EXPECT_EQ(nul.line,
              "exa\\u{0000}mple.com is not something to look up: it holds the control "
              "character U+0000, which no query may hold.");
    // A 100002-byte field must give an explanation under 400 bytes, so the echo of the field is
    // cut short.
    const FieldQuery pasted = ReadField(std::string(100000, '1') + ".1");
    EXPECT_EQ(pasted.kind, FieldKind::Malformed);
    EXPECT_LT(pasted.line.size(), 400U);
}

}  // namespace
}  // namespace quenbrook
