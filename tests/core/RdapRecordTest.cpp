#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ParsedRdapRecord.h"
#include "RecordDay.h"
#include "SchedulerFreeClock.h"
#include "TimeBounds.h"
#include "number/RdapNumberReader.h"
#include "rdap/RdapDomainReader.h"

namespace quenbrook {
namespace {

RdapAnswer AnswerOf(const std::string& registry, const std::string& registrar = {}) {
    RdapAnswer answer;
    answer.registry = test::ParsedRdapRecord("https://rdap.registry.test/domain/x", registry);
    if (!registrar.empty()) {
        answer.registrar =
            test::ParsedRdapRecord("https://rdap.registrar.test/domain/x", registrar);
    }
    return answer;
}

// A gTLD registry's answer with a registrar hop, made up after the usual shape.
const char* const kGtld = R"({
  "objectClassName": "domain", "handle": "123_DOMAIN_COM-VRSN",
  "ldhName": "XN--BCHER-KVA.EXAMPLE", "unicodeName": "bücher.example",
  "status": ["client transfer prohibited", 7, "server delete prohibited"],
  "events": [
    {"eventAction": "registration", "eventDate": "1999-09-15T04:00:00Z"},
    {"eventAction": "expiration", "eventDate": "2031-09-14T04:00:00Z"},
    {"eventAction": "last changed", "eventDate": "2026-09-09T15:39:04Z"}],
  "secureDNS": {"delegationSigned": true},
  "nameservers": [
    {"objectClassName": "nameserver", "ldhName": "NS1.EXAMPLE.TEST",
     "ipAddresses": {"v4": ["192.0.2.1"], "v6": ["2001:db8::1"]}},
    {"objectClassName": "nameserver", "ldhName": "NS2.EXAMPLE.TEST"}],
  "entities": [{
    "objectClassName": "entity", "roles": ["registrar"],
    "publicIds": [{"type": "IANA Registrar ID", "identifier": "9999"}],
    "vcardArray": ["vcard", [["version", {}, "text", "4.0"],
                             ["fn", {}, "text", "Example Registrar, Inc."],
                             ["url", {}, "uri", "https://registrar.test"]]],
    "entities": [{"roles": ["abuse"],
                  "vcardArray": ["vcard", [["email", {}, "text", "abuse@registrar.test"],
                                           ["tel", {}, "uri", "tel:+1.5555550100"]]]}]}]
})";

const char* const kRegistrarRecord = R"({
  "objectClassName": "domain", "ldhName": "XN--BCHER-KVA.EXAMPLE",
  "events": [{"eventAction": "expiration", "eventDate": "2032-01-02T00:00:00Z"}],
  "entities": [
    {"roles": ["registrant"],
     "vcardArray": ["vcard", [["fn", {}, "text", "REDACTED FOR PRIVACY"],
                              ["email", {}, "text", "Redacted"],
                              ["contact-uri", {}, "uri", "https://registrar.test/contact"]]]},
    {"roles": ["technical"],
     "vcardArray": ["vcard", [["fn", {}, "text", "Tech Person"],
                              ["email", {}, "text", "tech@registrant.test"]]]}],
  "redacted": [{"name": {"type": "Tech Name"}, "method": "removal"}]
})";

// A ccTLD registry without a registrar hop, its contacts hidden only by the RFC 9537 notes.
const char* const kCctld = R"({
  "objectClassName": "domain", "ldhName": "example.cc",
  "events": [{"eventAction": "registration", "eventDate": "01.02.2003"},
             {"eventAction": "expiration", "eventDate": "2030-02-30T00:00:00Z"}],
  "secureDNS": {"delegationSigned": false},
  "entities": [{"roles": ["registrant", "administrative"],
                "vcardArray": ["vcard", [["fn", {}, "text", ""]]]}],
  "redacted": [{"name": {"description": "Registrant Name"}},
               {"name": {"description": "Administrative Contact Email"}}]
})";

// Every member of the wrong type: none of it may throw or be read as a value.
const char* const kWrongTypes = R"({
  "ldhName": 5, "unicodeName": ["x"], "handle": {},
  "status": "active", "events": {"eventAction": "expiration"},
  "secureDNS": {"delegationSigned": "yes"}, "nameservers": [3, {"ldhName": []},
    {"ldhName": "ns.test", "ipAddresses": {"v4": "192.0.2.1", "v6": [7, "2001:db8::2"]}}],
  "entities": [7, {"roles": "registrar"}, {"roles": [["registrar"]]},
               {"roles": ["registrar"], "vcardArray": ["vcard", "fn"], "publicIds": {},
                "entities": {"roles": ["abuse"]}}],
  "redacted": {"name": "Registrant Name"}
})";

TEST(RdapDomainReader, GtldWithRegistrarHop) {
    const DomainRecord record = ReadRdapDomain(AnswerOf(kGtld, kRegistrarRecord));
    EXPECT_EQ(record.source, RecordSource::Rdap);
    EXPECT_EQ(record.server, "rdap.registry.test");
    EXPECT_EQ(record.verdict, RecordVerdict::Registered);
    EXPECT_EQ(record.name, "XN--BCHER-KVA.EXAMPLE");
    EXPECT_EQ(record.unicodeName, "bücher.example");
    EXPECT_EQ(record.registryId, "123_DOMAIN_COM-VRSN");
    EXPECT_EQ(record.registrar.name, "Example Registrar, Inc.");
    EXPECT_EQ(record.registrar.ianaId, "9999");
    EXPECT_EQ(record.registrar.url, "https://registrar.test");
    EXPECT_EQ(record.registrar.abuseEmail, "abuse@registrar.test");
    EXPECT_EQ(record.registrar.abusePhone, "tel:+1.5555550100");
    EXPECT_EQ(test::RecordDay(record.created), "1999-09-15");
    EXPECT_EQ(test::RecordDay(record.updated), "2026-09-09");
    EXPECT_EQ(test::RecordDay(record.registryExpiry), "2031-09-14");
    EXPECT_EQ(test::RecordDay(record.registrarExpiry), "2032-01-02");
    EXPECT_EQ(record.statuses,
              (std::vector<std::string>{"client transfer prohibited", "server delete prohibited"}));
    ASSERT_EQ(record.nameServers.size(), 2u);
    EXPECT_EQ(record.nameServers[0].host, "NS1.EXAMPLE.TEST");
    EXPECT_EQ(record.nameServers[0].addresses,
              (std::vector<std::string>{"192.0.2.1", "2001:db8::1"}));
    EXPECT_TRUE(record.nameServers[1].addresses.empty());
    EXPECT_EQ(record.dnssec, DnssecState::Signed);
    // The registry names no contacts; the registrar's record is asked only for its expiry.
    EXPECT_TRUE(record.contacts.empty());
}

TEST(RdapDomainReader, RegistrarRecordGivesRedactedAndShownContacts) {
    const std::string registry = R"({"ldhName": "a.example", "entities": [{"roles": ["registrant"],
        "vcardArray": ["vcard", [["fn", {}, "text", "REDACTED FOR PRIVACY"],
                                 ["email", {}, "text", "Redacted"],
                                 ["contact-uri", {}, "uri", "https://registrar.test/contact"]]]},
        {"roles": ["technical"], "vcardArray": ["vcard", [["fn", {}, "text", "Tech Person"],
                                 ["email", {}, "text", "tech@registrant.test"]]]}],
        "redacted": [{"name": {"type": "Tech Name"}, "method": "removal"}]})";
    const DomainRecord record = ReadRdapDomain(AnswerOf(registry));
    ASSERT_EQ(record.contacts.size(), 2u);
    const RecordContact& registrant = record.contacts[0];
    EXPECT_EQ(registrant.role, "registrant");
    EXPECT_TRUE(registrant.redacted);
    EXPECT_EQ(registrant.name, "");
    EXPECT_EQ(registrant.email, "");
    EXPECT_EQ(registrant.reach, "https://registrar.test/contact");
    const RecordContact& technical = record.contacts[1];
    EXPECT_EQ(technical.role, "technical");
    // Named in the redaction notes, though the values the registry left stay readable.
    EXPECT_TRUE(technical.redacted);
    EXPECT_EQ(technical.name, "Tech Person");
    EXPECT_EQ(technical.email, "tech@registrant.test");
    // No registrar hop: no registrar expiry, and no date made up.
    EXPECT_FALSE(record.registrarExpiry.utc);
}

TEST(RdapDomainReader, CctldWithoutRegistrarReadsNotesAndNoGuessedDates) {
    const DomainRecord record = ReadRdapDomain(AnswerOf(kCctld));
    EXPECT_EQ(record.verdict, RecordVerdict::Registered);
    EXPECT_EQ(record.registrar.name, "");
    EXPECT_EQ(record.dnssec, DnssecState::Unsigned);
    // An order of day and month the answer does not give, and a day that does not exist.
    EXPECT_FALSE(record.created.utc);
    EXPECT_EQ(record.created.gap, DateGap::Unreadable);
    EXPECT_EQ(record.created.original, "01.02.2003");
    EXPECT_FALSE(record.registryExpiry.utc);
    EXPECT_EQ(record.registryExpiry.gap, DateGap::Unreadable);
    EXPECT_EQ(record.updated.gap, DateGap::NotInAnswer);
    // One entity with two roles is two contacts, each hidden by its own note.
    ASSERT_EQ(record.contacts.size(), 2u);
    EXPECT_EQ(record.contacts[0].role, "registrant");
    EXPECT_TRUE(record.contacts[0].redacted);
    EXPECT_EQ(record.contacts[1].role, "administrative");
    EXPECT_TRUE(record.contacts[1].redacted);
}

TEST(RdapDomainReader, RegistrarRecordNamesTheRegistrarWhereTheRegistryDoesNot) {
    const DomainRecord record =
        ReadRdapDomain(AnswerOf(kCctld, R"({"entities": [{"roles": ["registrar"],
            "vcardArray": ["vcard", [["fn", {}, "text", "Hop Registrar"]]]}]})"));
    EXPECT_EQ(record.registrar.name, "Hop Registrar");
}

TEST(RdapDomainReader, WrongTypedMembersReadAsAbsent) {
    for (const char* body : {kWrongTypes, "[1, 2]", "\"text\"", "null", "not json"}) {
        SCOPED_TRACE(body);
        const DomainRecord record = ReadRdapDomain(AnswerOf(body, body));
        EXPECT_EQ(record.verdict, RecordVerdict::Registered);
        EXPECT_EQ(record.name, "");
        EXPECT_EQ(record.unicodeName, "");
        EXPECT_TRUE(record.statuses.empty());
        EXPECT_EQ(record.dnssec, DnssecState::Unknown);
        EXPECT_EQ(record.registrar.name, "");
        EXPECT_EQ(record.registrar.ianaId, "");
        EXPECT_FALSE(record.registryExpiry.utc);
        EXPECT_TRUE(record.contacts.empty());
    }
    const DomainRecord record = ReadRdapDomain(AnswerOf(kWrongTypes));
    ASSERT_EQ(record.nameServers.size(), 1u);
    EXPECT_EQ(record.nameServers[0].addresses, std::vector<std::string>{"2001:db8::2"});
}

TEST(RdapDomainReader, NotFoundIsNotRegistered) {
    const DomainRecord record = RdapDomainNotFound("absent.example");
    EXPECT_EQ(record.verdict, RecordVerdict::NotRegistered);
    EXPECT_EQ(record.source, RecordSource::Rdap);
    EXPECT_EQ(record.name, "absent.example");
}

// Answers of a mebibyte or so shaped to make a reader that rescans pay: many entities of every
// role, one entity with a huge card, long lists of events, notes, name servers and addresses.
// Each is read in the time of its size: the plain build reads each in under 50 ms; the bound
// is ten times that, on the thread's own clock so that a loaded machine's other work is left out.
TEST(RdapRecordCost, LargeAnswersAreReadInProportionToTheirSize) {
    constexpr int kMany = 4000;
    const nlohmann::json contact = {
        {"roles", {"registrant", "administrative", "technical", "registrar", "abuse"}},
        {"vcardArray",
         {"vcard", {{"fn", {}, "text", "REDACTED"}, {"email", {}, "text", "a@b.test"}}}},
        {"entities", {{{"roles", {"abuse"}}}}}};
    nlohmann::json card = nlohmann::json::array();
    for (int i = 0; i < kMany * 4; ++i) {
        card.push_back({"note", {}, "text", "x"});
    }
    nlohmann::json many = {{"ldhName", "big.test"},
                           {"entities", nlohmann::json::array()},
                           {"events", nlohmann::json::array()},
                           {"redacted", nlohmann::json::array()},
                           {"nameservers", nlohmann::json::array()},
                           {"cidr0_cidrs", nlohmann::json::array()}};
    for (int i = 0; i < kMany; ++i) {
        many["entities"].push_back(contact);
        many["events"].push_back({{"eventAction", "reregistration"}, {"eventDate", "x"}});
        many["redacted"].push_back({{"name", {{"description", "Registrant Name"}}}});
        many["nameservers"].push_back(
            {{"ldhName", "ns.test"}, {"ipAddresses", {{"v4", {"192.0.2.1", "192.0.2.2"}}}}});
        many["cidr0_cidrs"].push_back({{"v4prefix", "192.0.2.0"}, {"length", 24}});
    }
    const nlohmann::json oneCard = {
        {"entities",
         {{{"roles", {"registrant", "administrative", "technical", "registrar"}},
           {"vcardArray", {"vcard", card}}}}}};
    for (const nlohmann::json& document : {many, oneCard}) {
        RdapAnswer answer;
        answer.registry.document = document;
        answer.registrar = answer.registry;
        const test::SchedulerFreeClock clock;
        const DomainRecord domain = ReadRdapDomain(answer);
        const NumberRecord number = ReadRdapNumber(document);
        const std::int64_t took = clock.ElapsedMs();
        EXPECT_EQ(domain.verdict, RecordVerdict::Registered);
        EXPECT_EQ(number.verdict, RecordVerdict::Registered);
        if (!test::kInstrumentedBuild) {
            EXPECT_LT(took, 500);
        }
    }
}

// One number answer and what a person reads in it.
struct NumberRow {
    const char* kind;
    const char* body;
    NumberRecord expected;
};

std::ostream& operator<<(std::ostream& out, const NumberRow& row) {
    return out << row.kind;
}

class RdapNumberReader : public testing::TestWithParam<NumberRow> {};

TEST_P(RdapNumberReader, ReadsTheFacts) {
    const NumberRecord record = ReadRdapNumber(
        test::ParsedRdapRecord("https://rdap.rir.test/ip", GetParam().body).document);
    const NumberRecord& expected = GetParam().expected;
    EXPECT_EQ(record.source, RecordSource::Rdap);
    EXPECT_EQ(record.verdict, RecordVerdict::Registered);
    EXPECT_EQ(record.range, expected.range);
    EXPECT_EQ(record.cidrs, expected.cidrs);
    EXPECT_EQ(record.name, expected.name);
    EXPECT_EQ(record.holder, expected.holder);
    EXPECT_EQ(record.country, expected.country);
    EXPECT_EQ(record.abuseEmail, expected.abuseEmail);
}

NumberRecord Expected(std::string range, std::vector<std::string> cidrs, std::string name,
                      std::string holder, std::string country, std::string abuse) {
    NumberRecord record;
    record.range = std::move(range);
    record.cidrs = std::move(cidrs);
    record.name = std::move(name);
    record.holder = std::move(holder);
    record.country = std::move(country);
    record.abuseEmail = std::move(abuse);
    return record;
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RdapNumberReader,
    testing::Values(NumberRow{"ip-network", R"({"objectClassName": "ip network",
            "startAddress": "192.0.2.0", "endAddress": "192.0.2.255", "name": "EXAMPLE-NET",
            "country": "QX", "cidr0_cidrs": [{"v4prefix": "192.0.2.0", "length": 24},
                                             {"v4prefix": "192.0.2.0", "length": "24"},
                                             {"v6prefix": "2001:db8::", "length": 999}],
            "entities": [{"roles": ["registrant"],
                          "vcardArray": ["vcard", [["fn", {}, "text", "Example Holder"]]],
                          "entities": [{"roles": ["abuse"], "vcardArray":
                              ["vcard", [["email", {}, "text", "nested@holder.test"]]]}]},
                         {"roles": ["abuse"], "vcardArray":
                              ["vcard", [["email", {}, "text", "abuse@holder.test"]]]}]})",
                              Expected("192.0.2.0 - 192.0.2.255", {"192.0.2.0/24"}, "EXAMPLE-NET",
                                       "Example Holder", "QX", "abuse@holder.test")},
                    NumberRow{"ip-network-nested-abuse", R"({"objectClassName": "ip network",
            "startAddress": "2001:db8::", "endAddress": "2001:db8::ffff",
            "cidr0_cidrs": [{"v6prefix": "2001:db8::", "length": 112}],
            "entities": [{"roles": ["registrant"], "entities": [{"roles": ["abuse"],
                "vcardArray": ["vcard", [["email", {}, "text", "nested@holder.test"]]]}]}]})",
                              Expected("2001:db8:: - 2001:db8::ffff", {"2001:db8::/112"}, "", "",
                                       "", "nested@holder.test")},
                    NumberRow{"autnum", R"({"objectClassName": "autnum", "startAutnum": 64500,
            "endAutnum": 64500, "name": "EXAMPLE-AS", "country": "QY"})",
                              Expected("AS64500", {}, "EXAMPLE-AS", "", "QY", "")},
                    NumberRow{"autnum-range", R"({"objectClassName": "autnum", "startAutnum": 64500,
            "endAutnum": 64511})",
                              Expected("AS64500 - AS64511", {}, "", "", "", "")},
                    NumberRow{"wrong-types",
                              R"({"objectClassName": "autnum", "startAutnum": "64500",
            "endAutnum": -1, "name": 3, "country": [], "cidr0_cidrs": {"v4prefix": "x"},
            "entities": {"roles": ["abuse"]}})",
                              Expected("", {}, "", "", "", "")},
                    NumberRow{"not-an-object", "[1, 2, 3]", Expected("", {}, "", "", "", "")}));

}  // namespace
}  // namespace quenbrook
