#include <gtest/gtest.h>

#include <string>

#include "ParsedRdapRecord.h"
#include "rdap/render/RdapText.h"
#include "text/SingleByteText.h"

namespace quenbrook {
namespace {

using test::ParsedRdapRecord;

// A registry answer with every part the text shows, in the shapes real servers use: role in
// capitals, street as an array, a tel: URI, a nested abuse contact, the misspelt secureDns.
const char* kRegistry = R"({
  "ldhName": "XN--FO-5JA.TEST", "unicodeName": "f\u00f3o.test", "handle": "D1-TEST",
  "status": ["client transfer prohibited", "active", "server hold"],
  "events": [{"eventAction": "registration", "eventDate": "2001-02-03T04:05:06Z"},
             {"eventAction": "expiration", "eventDate": "2031-02-03T04:05:06Z"},
             {"eventAction": "last changed", "eventDate": "2024-01-01T00:00:00Z"},
             {"eventAction": "last update of RDAP database", "eventDate": "2026-01-01T00:00:00Z"}],
  "nameservers": [{"ldhName": "ns1.test"}, {"unicodeName": "ns2.test"}, 7],
  "secureDns": {"delegationSigned": true,
                "dsData": [{"keyTag": 1, "algorithm": 13, "digestType": 2, "digest": "AB"}]},
  "entities": [
    {"roles": ["sponsor", "registrar"], "publicIds": [{"type": "IANA Registrar ID", "identifier": "42"}],
     "vcardArray": ["vcard", [["fn", {}, "text", "Registrar \u4e2d Ltd"],
                              ["url", {}, "uri", "https://registrar.test"]]],
     "entities": [{"roles": ["abuse"], "vcardArray": ["vcard", [
        ["email", {}, "text", "abuse@registrar.test"], ["tel", {}, "uri", "tel:+1.5551234"]]]}]},
    {"roles": ["Registrant"], "handle": "C1",
     "vcardArray": ["vcard", [["fn", {}, "text", "J\u00fcrgen \u0141"],
        ["org", {}, "text", "Acme"],
        ["adr", {}, "text", ["", "", ["1 Main St", "Floor 2"], "Town", "", "12345", "DE"]],
        ["email", {}, "text", "j@acme.test"],
        ["tel", {"type": ["voice"]}, "uri", "tel:+49.1;ext=2"],
        ["tel", {"type": "fax"}, "uri", "tel:+49.3"]]]},
    {"roles": ["technical"], "handle": "C2"}],
  "redacted": [{"name": {"type": "Tech Email"}, "method": "removal",
                "reason": {"description": "Server policy"}}],
  "notices": [{"title": "Terms", "description": ["Line one\nline two", "\u0080bell\u0007"],
               "links": [{"href": "https://terms.test"}]}],
  "remarks": [{"description": ["A remark."]}],
  "links": [{"rel": "related", "type": "application/rdap+json",
             "href": "https://registrar.test/domain/xn--fo-5ja.test"}]
})";

// The registry section lists the RDAP URL, names and ID, and registrar details taken from the
// entity with the registrar role and its nested abuse entity. Then come the events under WHOIS
// date labels, statuses written as single camel-case words ("active" becomes "ok"), name servers,
// DNSSEC, contacts by role, redactions, the database-update line, notices and remarks. The stray 7
// among the name servers yields no line, and the capitalised "Registrant" role still maps.
TEST(RdapTextTest, TheRegistryAndRegistrarReadLikeAWhoisAnswer) {
    RdapAnswer answer;
    // The Domain Name line comes from the record's ldhName as sent, here in capitals, not from
    // this lower-case name.
    answer.name = "xn--fo-5ja.test";
    answer.registry = ParsedRdapRecord("https://registry.test/domain/xn--fo-5ja.test", kRegistry);
    answer.registrarUrl = "https://registrar.test/domain/xn--fo-5ja.test";
    // This registrar record holds only ldhName and port43, so its section shows just the domain
    // and a WHOIS Server line taken from port43.
    answer.registrar = ParsedRdapRecord(answer.registrarUrl, R"({"ldhName":"xn--fo-5ja.test",
        "port43":"whois.registrar.test"})");
    // Because the answered URL differs from the one asked, the registrar section gains a
    // "Redirected to:" line right below its RDAP URL.
    answer.registrar->answeredUrl = "https://registrar.test/v2/domain/xn--fo-5ja.test";
    const std::string expected =
        "RDAP URL: https://registry.test/domain/xn--fo-5ja.test\r\n"
        "Domain Name: XN--FO-5JA.TEST\r\n"
        "Domain Name (Unicode): f\xF3o.test\r\n"
        "Registry Domain ID: D1-TEST\r\n"
        "Registrar: Registrar \\u{4E2D} Ltd\r\n"
        "Registrar IANA ID: 42\r\n"
        "Registrar URL: https://registrar.test\r\n"
        "Registrar Abuse Contact Email: abuse@registrar.test\r\n"
        "Registrar Abuse Contact Phone: +1.5551234\r\n"
        "Creation Date: 2001-02-03T04:05:06Z\r\n"
        "Registry Expiry Date: 2031-02-03T04:05:06Z\r\n"
        "Updated Date: 2024-01-01T00:00:00Z\r\n"
        "Domain Status: clientTransferProhibited\r\n"
        "Domain Status: ok\r\n"
        "Domain Status: serverHold\r\n"
        "Name Server: ns1.test\r\n"
        "Name Server: ns2.test\r\n"
        "DNSSEC: signedDelegation\r\n"
        "DNSSEC DS Data: 1 13 2 AB\r\n"
        "Registrant ID: C1\r\n"
        "Registrant Name: J\xFCrgen \\u{0141}\r\n"
        "Registrant Organization: Acme\r\n"
        "Registrant Street: 1 Main St\r\n"
        "Registrant Street: Floor 2\r\n"
        "Registrant City: Town\r\n"
        "Registrant Postal Code: 12345\r\n"
        "Registrant Country: DE\r\n"
        "Registrant Email: j@acme.test\r\n"
        "Registrant Phone: +49.1;ext=2\r\n"
        "Registrant Fax: +49.3\r\n"
        "Tech ID: C2\r\n"
        "Redacted: Tech Email (removal; reason: Server policy)\r\n"
        ">>> Last update of RDAP database: 2026-01-01T00:00:00Z <<<\r\n"
        "\r\n"
        "  Terms\r\n"
        "  Line one\r\n"
        "  line two\r\n"
        "  \\u{0080}bell\\u{0007}\r\n"
        "  Link: https://terms.test\r\n"
        "\r\n"
        "  A remark.\r\n"
        "\r\n"
        "Registrar's record\r\n"
        "RDAP URL: https://registrar.test/domain/xn--fo-5ja.test\r\n"
        "Redirected to: https://registrar.test/v2/domain/xn--fo-5ja.test\r\n"
        "Domain Name: xn--fo-5ja.test\r\n"
        "WHOIS Server: whois.registrar.test\r\n";
    // One string comparison also fixes the blank lines before the notices, the remarks and the
    // registrar section. It also fixes that a notice description holding a newline splits into two
    // indented lines with its control characters escaped.
    EXPECT_EQ(RdapResultText(answer), expected);
}

// With no registrarUrl the registrar section is a single line saying the registry links to none.
TEST(RdapTextTest, AMissingOrFailedHopSaysSoInOneLine) {
    RdapAnswer answer;
    answer.registry = ParsedRdapRecord("https://r.test/domain/a.test", R"({"ldhName":"a.test"})");
    EXPECT_EQ(RdapResultText(answer),
              "RDAP URL: https://r.test/domain/a.test\r\nDomain Name: a.test\r\n\r\n"
              "Registrar's record: the registry's answer links to none.\r\n");
    // A URL plus a failure text and no registrar record switches to the "not available from" form,
    // which joins the URL and the failure on one line.
    answer.registrarUrl = "https://g.test/domain/a.test";
    answer.registrarFailure = "g.test answered with HTTP status 500.";
    EXPECT_EQ(RdapResultText(answer),
              "RDAP URL: https://r.test/domain/a.test\r\nDomain Name: a.test\r\n\r\n"
              "Registrar's record: not available from https://g.test/domain/a.test: g.test "
              "answered with HTTP status 500.\r\n");
}

// A registry that IANA lists over plain http is answered as any other, but the reader is told
// that nothing protected the answer on its way.
TEST(RdapTextTest, ARecordAskedOverPlainHttpIsMarkedBelowItsUrl) {
    RdapAnswer answer;
    answer.registry = ParsedRdapRecord("http://r.test/domain/a.test", R"({"ldhName":"a.test"})");
    // plainHttp adds the Transport warning line directly after the RDAP URL line, before Domain
    // Name.
    answer.registry.plainHttp = true;
    EXPECT_EQ(RdapResultText(answer),
              "RDAP URL: http://r.test/domain/a.test\r\n"
              "Transport: plain http, not encrypted; the answer could have been read or changed "
              "on its way\r\nDomain Name: a.test\r\n\r\n"
              "Registrar's record: the registry's answer links to none.\r\n");
}

// What today's servers send beside the classic fields: a contact with several roles and one
// unknown role, another with one known and one unknown, two addresses (one with its country only in
// the cc parameter), a contact URI for a withheld contact, the registrar's own address and phone,
// name server addresses, an event action of no known kind; and the registrar's record with its own
// expiration label.
const char* kTodays = R"({
  "ldhName": "a.test",
  "events": [{"eventAction": "expiration", "eventDate": "2030-01-01"},
             {"eventAction": "registrar expiration", "eventDate": "2030-02-01"},
             {"eventAction": "Domain Name: x", "eventDate": "2020-01-01"}],
  "nameservers": [{"ldhName": "ns1.a.test",
                   "ipAddresses": {"v6": ["2001:db8::1"], "v4": ["192.0.2.1", "192.0.2.2"]}}],
  "entities": [
    {"roles": ["registrar"],
     "vcardArray": ["vcard", [["fn", {}, "text", "Reg Inc"],
        ["adr", {}, "text", ["", "", "1 Reg Way", "Reg City", "", "", ""]],
        ["ISO-3166-1-alpha-2", {}, "text", "US"],
        ["tel", {}, "uri", "tel:+1.555"], ["email", {}, "text", "info@reg.test"]]]},
    {"roles": ["registrant", "Administrative", "technical", "registrant", "chief"],
     "handle": "C1",
     "vcardArray": ["vcard", [["fn", {}, "text", "Redacted"],
        ["adr", {"cc": "CA"}, "text", ["", "", "", "", "QC", "", ""]],
        ["adr", {"label": "2 Other St\nTown"}, "text", ["", "", "", "", "", "", "FR"]],
        ["contact-uri", {}, "uri", "https://reg.test/contact"]]]},
    {"roles": ["billing", "payer"], "handle": "C3",
     "vcardArray": ["vcard", [["adr", {}, "text", "not an array"]]]}]
})";

// Both sections render the same body, so they share every line except their RDAP URLs and the
// label read from the "expiration" event.
TEST(RdapTextTest, TodaysServerDataIsShownOnceAndUnderLabelsOfItsOwn) {
    RdapAnswer answer;
    answer.registry = ParsedRdapRecord("https://registry.test/domain/a.test", kTodays);
    answer.registrarUrl = "https://registrar.test/domain/a.test";
    answer.registrar = ParsedRdapRecord(answer.registrarUrl, kTodays);
    // The registrar entity has no publicIds, so no IANA ID line appears. Its country comes from
    // the separate ISO-3166-1-alpha-2 property, and Email is printed before Phone even though the
    // vCard lists tel first.
    const std::string record =
        "Domain Name: a.test\r\n"
        "Registrar: Reg Inc\r\n"
        "Registrar Street: 1 Reg Way\r\n"
        "Registrar City: Reg City\r\n"
        "Registrar Country: US\r\n"
        "Registrar Email: info@reg.test\r\n"
        "Registrar Phone: +1.555\r\n";
    // Name server IPs list v4 before v6, whatever the JSON order. C1 has three known roles, so it
    // gets one Contact line naming each role once ("Administrative" shows as Admin) and generic
    // Contact labels, while unknown roles go on Role lines. With country empty in its array, an
    // adr takes it from its cc parameter. A label parameter becomes a Contact Address line with
    // its newline turned into ", ". C3 has a single known role, so its ID is labelled Billing ID;
    // its adr given as a string gives no address line.
    const std::string contacts =
        "Name Server: ns1.a.test\r\n"
        "Name Server IP: 192.0.2.1\r\n"
        "Name Server IP: 192.0.2.2\r\n"
        "Name Server IP: 2001:db8::1\r\n"
        "Contact: Registrant, Admin, Tech\r\n"
        "Role: chief\r\n"
        "Contact ID: C1\r\n"
        "Contact Name: Redacted\r\n"
        "Contact State/Province: QC\r\n"
        "Contact Country: CA\r\n"
        "Contact Country: FR\r\n"
        "Contact Address: 2 Other St, Town\r\n"
        "Contact URI: https://reg.test/contact\r\n"
        "Contact: Billing\r\n"
        "Role: payer\r\n"
        "Billing ID: C3\r\n";
    // An event action of no known kind, even one that reads like a field, becomes an Event line
    // plus an Event Date line rather than a label of its own.
    const std::string events =
        "Registrar Registration Expiration Date: 2030-02-01\r\n"
        "Event: Domain Name: x\r\n"
        "Event Date: 2020-01-01\r\n";
    // In the registry section, "expiration" reads as Registry Expiry Date. In the registrar
    // section the same event reads as Registrar Registration Expiration Date, so that section
    // carries two lines with this label, one from each event.
    EXPECT_EQ(RdapResultText(answer),
              "RDAP URL: https://registry.test/domain/a.test\r\n" + record +
                  "Registry Expiry Date: 2030-01-01\r\n" + events + contacts +
                  "\r\nRegistrar's record\r\n"
                  "RDAP URL: https://registrar.test/domain/a.test\r\n" +
                  record + "Registrar Registration Expiration Date: 2030-01-01\r\n" + events +
                  contacts);
}

// A registry that writes its database in Latin-1 sends bytes that are not UTF-8: the record
// still reads, each such byte shown as \u{FFFD}, where the parser alone would refuse it whole.
TEST(RdapTextTest, ABodyWithBytesThatAreNotUtf8StillReads) {
    RdapAnswer answer;
    answer.registry = ParsedRdapRecord(
        "https://r.test/domain/a.test",
        "{\"ldhName\":\"a.test\",\"port43\":\"whois.caf\xE9.test\",\"handle\":\"\xC3\xA9\xC3\"}");
    EXPECT_EQ(RdapResultText(answer),
              "RDAP URL: https://r.test/domain/a.test\r\nDomain Name: a.test\r\n"
              "Registry Domain ID: \xE9\\u{FFFD}\r\n"
              "WHOIS Server: whois.caf\\u{FFFD}.test\r\n\r\n"
              "Registrar's record: the registry's answer links to none.\r\n");

    // A character cut short gives one replacement per leftover byte, two in the third case, and
    // the overlong pair is also replaced byte by byte. Well-formed input passes through unchanged.
    const std::pair<std::string, std::string> cases[] = {
        {"plain \xC3\xA9", "plain \xC3\xA9"},
        {"\xE9", "\xEF\xBF\xBD"},
        {"\xE6\x97\xA5\xE6\x9C", "\xE6\x97\xA5\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const auto& [given, expected] : cases) {
        EXPECT_EQ(WithMalformedUtf8Replaced(given), expected) << given;
    }
}

TEST(RdapTextTest, SingleByteFormKeepsLatin1AndEscapesTheRest) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain", "plain"},
        {"caf\xC3\xA9 \xC2\xA0", "caf\xE9 \xA0"},
        {"\xE4\xB8\xAD\xF0\x9F\x98\x80", "\\u{4E2D}\\u{1F600}"},
        {"a\r\nb\tc", "a  b c"},
        {std::string("nul\0x", 5), "nul\\u{0000}x"},
        {"\xC2\x85\x7F", "\\u{0085}\\u{007F}"},
        {"\xFF\xC3", "\\u{FFFD}\\u{FFFD}"},
        {"\xC0\xAF\xED\xA0\x80", "\\u{FFFD}\\u{FFFD}\\u{FFFD}\\u{FFFD}\\u{FFFD}"},
    };
    for (const auto& [utf8, expected] : cases) {
        EXPECT_EQ(ToSingleByte(utf8), expected) << utf8;
    }
}

}  // namespace
}  // namespace quenbrook
