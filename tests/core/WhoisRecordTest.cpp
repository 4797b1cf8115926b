/*
 * Checks that ReadWhoisDomain and ReadWhoisNumber turn raw answer text into the fields a person
 * would read in it. A table of answer excerpts from many registries, each paired with its expected
 * verdict, expiry day, registrar and statuses, drives a parameterized suite. That suite checks
 * those fields and also checks that every date read is literal text of the answer. Single-purpose
 * tests then cover one field each: why a date is absent, ambiguous dates, redacted contacts, name
 * server addresses, DNSSEC words, Latin-1 bytes, junk lines, and RPSL and ARIN number answers.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "RecordDay.h"
#include "record/WhoisDate.h"
#include "record/WhoisDomainReader.h"
#include "record/WhoisNumberReader.h"

namespace quenbrook {
namespace {

// One answer excerpt in a registry's format, with made-up names, and what a person reads in it.
struct AnswerRow {
    // Names the row in failure messages and, with each '-' turned into '_', in the generated test
    // name, so every row needs its own value.
    const char* format;
    // Raw answer bytes as a server sends them, with CR LF or LF line ends, indented blocks and, in
    // some rows, non-ASCII bytes.
    const char* answer;
    RecordVerdict verdict;
    // Expected registry expiry as the YYYY-MM-DD text test::RecordDay gives, left empty where the
    // row expects no day read, even if the answer mentions expiration in a notice.
    const char* expiry;
    // Expected registrar name, kept whole, so a trailing bracketed or parenthesised part such as
    // "(R151-LRMS)" must stay in it.
    const char* registrar;
    // Expected statuses in answer order. An ICANN status line loses its trailing link, and a comma
    // list such as the tcinet state line yields one entry per item.
    std::vector<std::string> statuses;
};

// Prints only the format when gtest shows a parameter, so a failing row is named briefly instead
// of by its struct's bytes.
std::ostream& operator<<(std::ostream& out, const AnswerRow& row) {
    return out << row.format;
}

// Builds the table once in a function-local static, so the reference stays valid for the whole
// run. The test that reads front() relies on the icann-gtld row staying first, and the dns-pt
// lookup relies on that row existing.
const std::vector<AnswerRow>& AnswerRows() {
    // Most formats come with a not-found sibling from the same registry. Expiry texts span forms
    // such as 14-Feb-2029, 5.1.2029 (read as 2029-01-05), 20290711, "OK-UNTIL 20290903121852" and
    // "Fri Apr 18 23:59:59 GMT 2031". The last two rows are refusals that must give CannotTell
    // rather than NotRegistered.
    static const std::vector<AnswerRow> rows = {
        {"icann-gtld",
         "Domain Name: QUENTA-EXAMPLE.COM\r\n"
         "Registry Domain ID: 123456_DOMAIN_COM-VRSN\r\n"
         "Registrar WHOIS Server: whois.registrar.test\r\n"
         "Registrar URL: http://www.registrar.test\r\n"
         "Updated Date: 2026-09-09T15:39:04Z\r\n"
         "Creation Date: 1999-09-15T04:00:00Z\r\n"
         "Registry Expiry Date: 2031-09-14T04:00:00Z\r\n"
         "Registrar: Example Registrar, Inc.\r\n"
         "Registrar IANA ID: 9999\r\n"
         "Registrar Abuse Contact Email: abuse@registrar.test\r\n"
         "Registrar Abuse Contact Phone: +1.5555550100\r\n"
         "Domain Status: clientDeleteProhibited https://icann.org/epp#clientDeleteProhibited\r\n"
         "Domain Status: serverTransferProhibited "
         "https://icann.org/epp#serverTransferProhibited\r\n"
         "Name Server: NS1.QUENTA-EXAMPLE.COM\r\n"
         "DNSSEC: unsigned\r\n"
         ">>> Last update of whois database: 2026-12-01T00:00:00Z <<<\r\n",
         RecordVerdict::Registered,
         "2031-09-14",
         "Example Registrar, Inc.",
         {"clientDeleteProhibited", "serverTransferProhibited"}},
        {"icann-gtld-not-found",
         "No match for \"NOBODY-HOLDS-THIS.COM\".\r\n"
         ">>> Last update of whois database: 2026-12-01T00:00:00Z <<<\r\n"
         "NOTICE: The expiration date displayed in this record is the date the\r\n",
         RecordVerdict::NotRegistered,
         "",
         "",
         {}},
        {"afilias-old",
         "Domain Name:QUENTA.INFO\nCreation Date: 2001-07-31T23:57:50Z\n"
         "Registry Expiry Date: 2030-07-31T23:57:50Z\n"
         "Sponsoring Registrar:Example Names Ltd. (R151-LRMS)\nSponsoring Registrar IANA ID: 8888\n"
         "Domain Status: clientDeleteProhibited\nName Server:NS1.QUENTA.INFO\nName Server: \n",
         RecordVerdict::Registered,
         "2030-07-31",
         "Example Names Ltd. (R151-LRMS)",
         {"clientDeleteProhibited"}},
        {"pir-not-found",
         "NOT FOUND\r\n>>> Last update of WHOIS database: 2026-08-07 <<<\n",
         RecordVerdict::NotRegistered,
         "",
         "",
         {}},
        {"denic",
         "% Restricted rights.\n\nDomain: quenta-beispiel.de\nNserver: ns1.beispiel.de\n"
         "Status: connect\nChanged: 2026-03-12T21:44:25+01:00\n",
         RecordVerdict::Registered,
         "",
         "",
         {"connect"}},
        {"denic-free",
         "Domain: niemand-hier.de\nStatus: free\n",
         RecordVerdict::NotRegistered,
         "",
         "",
         {}},
        {"nominet",
         "\r\n    Domain name:\r\n        quenta-example.co.uk\r\n\r\n"
         "    Registrar:\r\n        Example Registrar Ltd [Tag = EXAMPLE]\r\n"
         "        URL: http://www.registrar.test\r\n\r\n"
         "    Relevant dates:\r\n        Registered on: 14-Feb-1999\r\n"
         "        Expiry date:  14-Feb-2029\r\n        Last updated:  13-Jan-2026\r\n\r\n"
         "    Registration status:\r\n        Registered until expiry date.\r\n\r\n"
         "    Name servers:\r\n        ns1.quenta-example.co.uk\r\n\r\n",
         RecordVerdict::Registered,
         "2029-02-14",
         "Example Registrar Ltd [Tag = EXAMPLE]",
         {"Registered until expiry date."}},
        {"nominet-not-found",
         "\r\n    No match for \"nobody-here.co.uk\".\r\n\r\n"
         "    This domain name has not been registered.\r\n",
         RecordVerdict::NotRegistered,
         "",
         "",
         {}},
        {"jprs",
         "Domain Information: [\xe3\x83\x89\xe3\x83\xa1\xe3\x82\xa4\xe3\x83\xb3]\r\n"
         "[Domain Name]                   QUENTA.JP\r\n\r\n"
         "[Name Server]                   ns1.quenta.jp\r\n"
         "[\xe7\x99\xbb\xe9\x8c\xb2\xe5\xb9\xb4\xe6\x9c\x88\xe6\x97\xa5]                    "
         "2005/05/30\r\n"
         "[\xe6\x9c\x89\xe5\x8a\xb9\xe6\x9c\x9f\xe9\x99\x90]                      2029/05/31\r\n"
         "[\xe7\x8a\xb6\xe6\x85\x8b]                          Active\r\n",
         RecordVerdict::Registered,
         "2029-05-31",
         "",
         {"Active"}},
        {"jprs-not-found", "No match!!\r\n", RecordVerdict::NotRegistered, "", "", {}},
        {"registro-br",
         "% Copyright (c) Nic.br\r\ndomain:      quenta.com.br\r\nnserver:     a.dns.test\r\n"
         "created:     19970711 #46903\r\nexpires:     20290711\r\nstatus:      published\r\n",
         RecordVerdict::Registered,
         "2029-07-11",
         "",
         {"published"}},
        {"afnic",
         "%% complete date format : DD/MM/YYYY\n%%\ndomain:      quenta.fr\nstatus:      ACTIVE\n"
         "registrar:   EXEMPLE SARL\nExpiry Date: 03/04/2029\ncreated:     27/07/2000\n",
         RecordVerdict::Registered,
         "2029-04-03",
         "EXEMPLE SARL",
         {"ACTIVE"}},
        {"sidn",
         "   Domain name:\r\n      quenta.nl\r\n   Status: active\r\n\r\n   Registrar:\r\n"
         "      Voorbeeld Registrar BV\r\n      Straat 1\r\n\r\n"
         "   Date registered: 27-05-1999\r\n   Record last updated: 11-02-2026\r\n",
         RecordVerdict::Registered,
         "",
         "Voorbeeld Registrar BV",
         {"active"}},
        {"nic-it",
         "Domain:             quenta.it\nStatus:             ok\nCreated:            1999-12-10 "
         "00:00:00\nExpire Date:        2029-04-21\n\nRegistrant\n  Organization:     Esempio "
         "Srl\n\nRegistrar\n  Organization:     Registrar Esempio Spa\n  Name:             "
         "ESEMPIO-REG\n",
         RecordVerdict::Registered,
         "2029-04-21",
         "Registrar Esempio Spa",
         {"ok"}},
        {"nic-it-available",
         "Domain:             nessuno.it\nStatus:             AVAILABLE\n",
         RecordVerdict::NotRegistered,
         "",
         "",
         {}},
        {"dns-pl",
         "DOMAIN NAME:           quenta.pl\r\nregistrant type:       organization\r\n"
         "created:               2002.09.19 13:00:00\r\nrenewal date:          2029.09.18 "
         "14:00:00\r\ndnssec:                Unsigned\r\n\r\nREGISTRAR:\r\nPrzyklad sp. z o.o.\r\n",
         RecordVerdict::Registered,
         "2029-09-18",
         "Przyklad sp. z o.o.",
         {}},
        {"nic-cz",
         "domain:       quenta.cz\r\nregistrant:   XY123\r\nregistrar:    REG-PRIKLAD\r\n"
         "registered:   21.07.2000 15:21:00\r\nexpire:       22.07.2029\r\n",
         RecordVerdict::Registered,
         "2029-07-22",
         "REG-PRIKLAD",
         {}},
        {"cira",
         "Domain name:           quenta.ca\nDomain status:         registered\n"
         "Creation date:         2000/10/03\nExpiry date:           2029/04/28\n\n"
         "Registrar:\n    Name:              Exemple Inc.\n    Number:            1234\n",
         RecordVerdict::Registered,
         "2029-04-28",
         "Exemple Inc.",
         {"registered"}},
        {"cira-not-found",
         "Not found: nobody-here.ca\r\n%\r\n",
         RecordVerdict::NotRegistered,
         "",
         "",
         {}},
        {"cnnic",
         "Domain Name: quenta.cn\nDomain Status: serverDeleteProhibited\n"
         "Sponsoring Registrar: \xe7\xa4\xba\xe4\xbe\x8b\nName Server: a.quenta.cn\n"
         "Registration Date: 2003-03-10 19:06:34\nExpiration Date: 2029-03-10 19:06:34\n",
         RecordVerdict::Registered,
         "2029-03-10",
         "\xe7\xa4\xba\xe4\xbe\x8b",
         {"serverDeleteProhibited"}},
        {"cnnic-not-found", "no matching record.\n", RecordVerdict::NotRegistered, "", "", {}},
        {"krnic",
         "Domain Name                 : quenta.kr\nRegistrant                  : Yeshi Co.\n"
         "Registered Date             : 2007. 03. 02.\nExpiration Date             : 2029. 03. "
         "02.\nAuthorized Agency           : Yeshi Agency(http://agency.test)\n",
         RecordVerdict::Registered,
         "2029-03-02",
         "Yeshi Agency(http://agency.test)",
         {}},
        {"tcinet",
         "domain:        QUENTA.RU\nnserver:       ns1.quenta.ru.\n"
         "state:         REGISTERED, DELEGATED, VERIFIED\nregistrar:     PRIMER-REG-RIPN\n"
         "created:       2004.03.04\npaid-till:     2029.03.05\n",
         RecordVerdict::Registered,
         "2029-03-05",
         "PRIMER-REG-RIPN",
         {"REGISTERED", "DELEGATED", "VERIFIED"}},
        {"iis-se",
         "domain:           quenta.se\r\ncreated:          2008-10-20\r\nexpires:          "
         "2029-10-20\r\ndnssec:           unsigned delegation\r\nstatus:           "
         "serverUpdateProhibited\r\nregistrar:        Exempel AB\r\n",
         RecordVerdict::Registered,
         "2029-10-20",
         "Exempel AB",
         {"serverUpdateProhibited"}},
        {"ficora",
         "domain.............: quenta.fi\r\nstatus.............: Registered\r\n"
         "created............: 5.1.2018 10:46:30\r\nexpires............: 5.1.2029 10:46:30\r\n"
         "nserver............: ns1.quenta.fi [192.0.2.10] [OK]\r\n\r\nRegistrar\r\n"
         "registrar..........: Esimerkki Oy\r\n",
         RecordVerdict::Registered,
         "2029-01-05",
         "Esimerkki Oy",
         {"Registered"}},
        {"tld-ee",
         "Domain:\nname:       quenta.ee\nstatus:     ok (paid and in zone)\n"
         "registered: 2010-08-10 16:43:38 +03:00\nexpire:     2029-02-04\n\nRegistrant:\n"
         "name:    Naide OU\nemail:   Not Disclosed - Visit www.registry.test for webbased WHOIS\n"
         "\nRegistrar:\nname:       Naide Registrar AS\nurl:        http://www.registrar.test\n",
         RecordVerdict::Registered,
         "2029-02-04",
         "Naide Registrar AS",
         {"ok (paid and in zone)"}},
        {"nic-hu",
         "% Whois server 2.08d serving the hu ccTLD\r\n\r\ndomain:         quenta.hu\r\n"
         "record created: 2000.03.25 23:20:39\r\n",
         RecordVerdict::Registered,
         "",
         "",
         {}},
        {"ua",
         "domain:     quenta.ua\nstatus:     OK-UNTIL 20290903121852\nnserver:    ns1.quenta.ua\n"
         "changed:    EIC-UANIC 20120730164230\n",
         RecordVerdict::Registered,
         "2029-09-03",
         "",
         {"OK-UNTIL"}},
        {"twnic",
         "Domain Name: quenta.com.tw\n   Registrant:\n   Quenta Inc.\n\n"
         "   Record expires on 2029-11-09 (YYYY-MM-DD)\n   Record created on 2000-08-29 "
         "(YYYY-MM-DD)\n\nRegistration Service Provider: Lizi, Inc.\n",
         RecordVerdict::Registered,
         "2029-11-09",
         "Lizi, Inc.",
         {}},
        {"isnic-not-found",
         "% This is the ISNIC Whois server.\n%\n% No entries found for query "
         "\"nobody-here.is\".\n",
         RecordVerdict::NotRegistered,
         "",
         "",
         {}},
        {"neustar-us",
         "Domain Name:                                 QUENTA.US\n"
         "Sponsoring Registrar:                        EXAMPLE, INC.\n"
         "Domain Status:                               clientDeleteProhibited\n"
         "Domain Expiration Date:                      Fri Apr 18 23:59:59 GMT 2031\n",
         RecordVerdict::Registered,
         "2031-04-18",
         "EXAMPLE, INC.",
         {"clientDeleteProhibited"}},
        {"dns-pt",
         "Nome de dom\xednio / Domain Name: quenta.pt\n"
         "Data de registo / Creation Date (dd/mm/yyyy): 09/01/2003\n"
         "Estado / Status: ACTIVE\n\nTitular / Registrant\n   Exemplo, Lda.\n",
         RecordVerdict::Registered,
         "",
         "",
         {"ACTIVE"}},
        {"refused",
         "Access will only be enabled for IP addresses authorised by the registry.\r\n",
         RecordVerdict::CannotTell,
         "",
         "",
         {}},
        {"throttled",
         "\n    Error for \"quenta.co.uk\".\n\n    The WHOIS query quota for 127.0.0.1 has been "
         "exceeded\n",
         RecordVerdict::CannotTell,
         "",
         "",
         {}},
    };
    return rows;
}

// The fixture has no members of its own. ValuesIn copies each row into the suite, so AnswerRow
// must stay copyable.
class WhoisAnswerFormats : public testing::TestWithParam<AnswerRow> {};

TEST_P(WhoisAnswerFormats, GivesWhatAPersonReads) {
    const AnswerRow& row = GetParam();
    // Each row is read afresh, so no parse state can pass from one row to the next.
    const DomainRecord record = ReadWhoisDomain(row.answer);
    EXPECT_EQ(record.verdict, row.verdict);
    // Compares by day text. For example, the afnic row's "03/04/2029" must come out as 2029-04-03,
    // and rows with an empty expiry expect no day.
    EXPECT_EQ(test::RecordDay(record.registryExpiry), row.expiry);
    EXPECT_EQ(record.registrar.name, row.registrar);
    // The whole vector is compared, so both order and count of statuses matter.
    EXPECT_EQ(record.statuses, row.statuses);
}

// Nothing is guessed: every date read is text of the answer, and reading that text alone gives
// the same time.
TEST_P(WhoisAnswerFormats, EveryDateIsTextOfTheAnswer) {
    const AnswerRow& row = GetParam();
    const DomainRecord record = ReadWhoisDomain(row.answer);
    const std::string answer = row.answer;
    for (const RecordDate* date :
         {&record.created, &record.updated, &record.registryExpiry, &record.registrarExpiry}) {
        // Dates with no time read are skipped here; their gap reasons are checked by
        // DatesSayWhyTheyAreAbsent.
        if (!date->utc) {
            continue;
        }
        // The reader must keep the date exactly as written, not a reformatted copy. ASSERT ends
        // this row's test at the first missing text.
        ASSERT_NE(answer.find(date->original), std::string::npos) << date->original;
        // Every reparse uses DayFirst whatever the registry's order, so a date the reader took in
        // another order that also parses day-first would compare against a different time and
        // fail.
        const RecordDate again = ParseWhoisDate(date->original, DayOrder::DayFirst);
        // When the text alone does not parse, only its presence in the answer was checked and no
        // time is compared.
        const bool besideANote = !again.utc;
        if (!besideANote) {
            EXPECT_EQ(again.utc, date->utc) << date->original;
        }
    }
}

// Instantiates both parameterized tests once per row, under the prefix Registries.
INSTANTIATE_TEST_SUITE_P(Registries, WhoisAnswerFormats, testing::ValuesIn(AnswerRows()),
                         [](const testing::TestParamInfo<AnswerRow>& row) {
                             // gtest accepts only letters, digits and underscores in parameter
                             // names and rejects duplicates. '-' is the only other character the
                             // formats use, so "icann-gtld-not-found" becomes
                             // "icann_gtld_not_found".
                             std::string name = row.param.format;
                             for (char& c : name) {
                                 if (c == '-') {
                                     c = '_';
                                 }
                             }
                             return name;
                         });

TEST(WhoisRecordFields, IcannAnswerGivesRegistrarDatesServersAndDnssec) {
    // front() is the icann-gtld row; this test reads the fields the table does not list.
    const DomainRecord record = ReadWhoisDomain(AnswerRows().front().answer);
    EXPECT_EQ(record.name, "QUENTA-EXAMPLE.COM");
    EXPECT_EQ(record.registryId, "123456_DOMAIN_COM-VRSN");
    EXPECT_EQ(record.registrar.ianaId, "9999");
    EXPECT_EQ(record.registrar.url, "http://www.registrar.test");
    EXPECT_EQ(record.registrar.abuseEmail, "abuse@registrar.test");
    EXPECT_EQ(record.registrar.abusePhone, "+1.5555550100");
    EXPECT_EQ(record.created.original, "1999-09-15T04:00:00Z");
    EXPECT_EQ(test::RecordDay(record.created), "1999-09-15");
    EXPECT_EQ(test::RecordDay(record.updated), "2026-09-09");
    // The answer has no "Registrar Registration Expiration Date" line, so the gap is NotInAnswer
    // rather than NotPublished.
    EXPECT_EQ(record.registrarExpiry.gap, DateGap::NotInAnswer);
    ASSERT_EQ(record.nameServers.size(), 1u);
    // The host is lowered from NS1.QUENTA-EXAMPLE.COM, and the ICANN excerpt gives no address.
    EXPECT_EQ(record.nameServers[0].host, "ns1.quenta-example.com");
    EXPECT_EQ(record.dnssec, DnssecState::Unsigned);
}

// One answer gives four distinct reasons: 2027-02-30 does not exist, so it is Unreadable with its
// text kept. An empty value is NotPublished, a redaction phrase is Redacted, and a missing label
// is NotInAnswer.
TEST(WhoisRecordFields, DatesSayWhyTheyAreAbsent) {
    const DomainRecord record = ReadWhoisDomain(
        "Domain Name: QUENTA.ORG\n"
        "Registry Expiry Date: 2027-02-30T04:00:00Z\n"
        "Registrar Registration Expiration Date:\n"
        "Creation Date: REDACTED FOR PRIVACY\n"
        "Registrar: Example Registrar\n");
    EXPECT_FALSE(record.registryExpiry.utc);
    EXPECT_EQ(record.registryExpiry.gap, DateGap::Unreadable);
    EXPECT_EQ(record.registryExpiry.original, "2027-02-30T04:00:00Z");
    EXPECT_EQ(record.registrarExpiry.gap, DateGap::NotPublished);
    EXPECT_FALSE(record.created.utc);
    EXPECT_EQ(record.created.gap, DateGap::Redacted);
    EXPECT_EQ(record.updated.gap, DateGap::NotInAnswer);
}

// "11/08/2008" could be 11 August or 8 November; with no order in the label or in this answer, the
// date stays unread but its text is kept.
TEST(WhoisRecordFields, AnAmbiguousDateIsLeftUnreadWithoutTheRegistrysOrder) {
    const DomainRecord record =
        ReadWhoisDomain("domainname: quenta.lu\nregistered: 11/08/2008\nregistrar-name: X\n");
    EXPECT_FALSE(record.created.utc);
    EXPECT_EQ(record.created.gap, DateGap::Unreadable);
    EXPECT_EQ(record.created.original, "11/08/2008");
}

// One contact is expected per role that has any line, in registrant, administrative, technical
// order. A link inside the admin email text becomes the contact's reach, while "Data Protected"
// marks the technical contact redacted and keeps its organization.
TEST(WhoisRecordFields, RedactedContactsSayHowToReachThem) {
    const DomainRecord record = ReadWhoisDomain(
        "Domain Name: QUENTA.ORG\nRegistrar: Example Registrar\n"
        "Registrant Name: REDACTED FOR PRIVACY\n"
        "Registrant Email: Please query the RDDS service of the Registrar of Record identified "
        "in this output for information on how to contact the Registrant\n"
        "Admin Email: Select Request Email Form at https://whois.registrar.test/contact\n"
        "Tech Name: Data Protected\nTech Organization: Example Hosting\n");
    ASSERT_EQ(record.contacts.size(), 3u);
    EXPECT_EQ(record.contacts[0].role, "registrant");
    EXPECT_TRUE(record.contacts[0].redacted);
    EXPECT_EQ(record.contacts[1].role, "administrative");
    EXPECT_FALSE(record.contacts[1].redacted);
    EXPECT_EQ(record.contacts[1].reach, "https://whois.registrar.test/contact");
    EXPECT_EQ(record.contacts[2].role, "technical");
    EXPECT_TRUE(record.contacts[2].redacted);
    EXPECT_EQ(record.contacts[2].organization, "Example Hosting");
}

// Addresses follow the host separated by blanks, in brackets or in parentheses. IPv6 is kept
// beside IPv4, hosts are lowered, and a trailing root dot is dropped.
TEST(WhoisRecordFields, NameServersKeepTheirAddresses) {
    const DomainRecord record = ReadWhoisDomain(
        "domain: quenta.int\n"
        "nserver: NS1.QUENTA.INT 192.0.2.1 2001:db8::1\n"
        "nserver: ns2.quenta.int [198.51.100.2]\n"
        "nserver: ns3.quenta.int (203.0.113.3)\n"
        "nserver: ns4.quenta.int.\n");
    ASSERT_EQ(record.nameServers.size(), 4u);
    EXPECT_EQ(record.nameServers[0].host, "ns1.quenta.int");
    EXPECT_EQ(record.nameServers[0].addresses,
              (std::vector<std::string>{"192.0.2.1", "2001:db8::1"}));
    EXPECT_EQ(record.nameServers[1].addresses, std::vector<std::string>{"198.51.100.2"});
    EXPECT_EQ(record.nameServers[2].addresses, std::vector<std::string>{"203.0.113.3"});
    EXPECT_EQ(record.nameServers[3].host, "ns4.quenta.int");
    EXPECT_TRUE(record.nameServers[3].addresses.empty());
}

// Several registry spellings map onto the three states, and any unrecognised word gives Unknown.
TEST(WhoisRecordFields, DnssecWordsOfTheRegistries) {
    const struct {
        const char* value;
        DnssecState state;
    } rows[] = {{"unsigned", DnssecState::Unsigned}, {"unsigned delegation", DnssecState::Unsigned},
                {"N", DnssecState::Unsigned},        {"signedDelegation", DnssecState::Signed},
                {"yes", DnssecState::Signed},        {"whatever", DnssecState::Unknown}};
    for (const auto& row : rows) {
        const DomainRecord record =
            ReadWhoisDomain(std::string("Domain Name: quenta.test\nDNSSEC: ") + row.value + "\n");
        // Streaming the value names the failing word, since the loop shares one test name.
        EXPECT_EQ(record.dnssec, row.state) << row.value;
    }
}

TEST(WhoisRecordFields, AnOrderNamedInTheLabelReadsItsDate) {
    const auto& rows = AnswerRows();
    // Finds the row by format rather than by position, so reordering the table does not break this
    // test.
    const auto portuguese = std::find_if(rows.begin(), rows.end(), [](const AnswerRow& row) {
        return std::string(row.format) == "dns-pt";
    });
    ASSERT_NE(portuguese, rows.end());
    const DomainRecord record = ReadWhoisDomain(portuguese->answer);
    EXPECT_EQ(record.name, "quenta.pt");
    // The label's "(dd/mm/yyyy)" sets the order, so 09/01/2003 reads as 9 January and not 1
    // September.
    EXPECT_EQ(test::RecordDay(record.created), "2003-01-09");
    ASSERT_EQ(record.contacts.size(), 1u);
    // The registrant's name comes from the indented line under the "Titular / Registrant" heading.
    EXPECT_EQ(record.contacts[0].name, "Exemplo, Lda.");
}

TEST(WhoisRecordFields, Latin1BytesBecomeUtf8) {
    // The literal is split after the escapes because a \x escape would otherwise take the
    // following 'e' as another hex digit. Each byte at or above 0x80 becomes two UTF-8 bytes, for
    // example 0xE7 becomes 0xC3 0xA7.
    const DomainRecord record = ReadWhoisDomain(
        "domain: quenta.pt\nregistrar: Exemplo Comunica\xe7\xf5"
        "es\n");
    EXPECT_EQ(record.registrar.name,
              "Exemplo Comunica\xc3\xa7\xc3\xb5"
              "es");
}

TEST(WhoisRecordFields, TextIsNeverStructure) {
    std::string answer = "Domain Name: quenta.test\n";
    // A 100000-byte label and value must not stop later lines from being read or take the place of
    // a known label.
    answer += std::string(100000, 'x') + ":" + std::string(100000, 'y') + "\n";
    // A known label followed only by blanks must not be taken as a registrar name.
    answer += "Registrar:" + std::string(5000, ' ') + "\n";
    // The explicit length keeps the NUL bytes, which a constructor taking only the pointer would
    // stop at. The following lines mix bare CRs, lone colons and brackets with no text.
    answer += std::string("\0\0\r\r\n:::\n[\n]\n[]: \n:\n", 21);
    answer += "just some words without a colon\n";
    answer += "Registry Expiry Date: 2029-01-02\n";
    const DomainRecord record = ReadWhoisDomain(answer);
    EXPECT_EQ(record.name, "quenta.test");
    EXPECT_EQ(test::RecordDay(record.registryExpiry), "2029-01-02");
    // An empty answer proves nothing either way, so the verdict is CannotTell and never
    // NotRegistered.
    EXPECT_EQ(ReadWhoisDomain("").verdict, RecordVerdict::CannotTell);
}

TEST(WhoisNumberRecord, RpslAnswerGivesBlockHolderAndAbuse) {
    // RPSL objects are separated by blank lines. The abuse address comes from the leading %
    // remark, the holder from org-name and the prefix from the route object.
    const NumberRecord record = ReadWhoisNumber(
        "% Abuse contact for '192.0.2.0 - 192.0.2.255' is 'abuse@holder.test'\n\n"
        "inetnum:        192.0.2.0 - 192.0.2.255\nnetname:        HOLDER-NET\n"
        "country:        NL\norg:            ORG-HT1-TEST\n\n"
        "organisation:   ORG-HT1-TEST\norg-name:       Holder Test BV\n"
        "route:          192.0.2.0/24\norigin:         AS64500\n");
    EXPECT_EQ(record.verdict, RecordVerdict::Registered);
    // The range is kept as the inetnum text, not turned into CIDR form.
    EXPECT_EQ(record.range, "192.0.2.0 - 192.0.2.255");
    EXPECT_EQ(record.cidrs, std::vector<std::string>{"192.0.2.0/24"});
    EXPECT_EQ(record.name, "HOLDER-NET");
    EXPECT_EQ(record.holder, "Holder Test BV");
    EXPECT_EQ(record.country, "NL");
    EXPECT_EQ(record.abuseEmail, "abuse@holder.test");
}

TEST(WhoisNumberRecord, ArinAnswerGivesBlockHolderAndAbuse) {
    // In ARIN's flat format, one CIDR line holds a comma list, which gives two entries, and the
    // holder and abuse come from OrgName and OrgAbuseEmail.
    const NumberRecord record = ReadWhoisNumber(
        "NetRange:       198.51.100.0 - 198.51.101.255\nCIDR:           198.51.100.0/24, "
        "198.51.101.0/24\nNetName:        EXAMPLE-NET\nOrgName:        Example LLC\n"
        "Country:        US\nOrgAbuseEmail:  abuse@example.test\n");
    EXPECT_EQ(record.range, "198.51.100.0 - 198.51.101.255");
    EXPECT_EQ(record.cidrs, (std::vector<std::string>{"198.51.100.0/24", "198.51.101.0/24"}));
    EXPECT_EQ(record.holder, "Example LLC");
    EXPECT_EQ(record.country, "US");
    EXPECT_EQ(record.abuseEmail, "abuse@example.test");
}

TEST(WhoisNumberRecord, NotFoundAndFailure) {
    // A registry's no-entries message is a definite NotRegistered, while an unrelated failure text
    // gives CannotTell.
    EXPECT_EQ(ReadWhoisNumber("%ERROR:101: no entries found\n").verdict,
              RecordVerdict::NotRegistered);
    EXPECT_EQ(ReadWhoisNumber("connection refused by the server\n").verdict,
              RecordVerdict::CannotTell);
}

}  // namespace
}  // namespace quenbrook
