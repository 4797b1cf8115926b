/*
 * Tests the rules that pick a registry's WHOIS server and the text shown about it. ParseIanaRecord
 * reads whois.iana.org's key-value answer into an IanaRecord. ReferralHost admits only plain host
 * names. WhoisServerTable maps zones to a host and a query form. StepFromIana, StepFromBuiltIn and
 * StepBelowTld combine these into a WhoisStep that either asks a host, is refused, or finds no
 * service. The last tests check the source line above a registry's answer, WhoisAnswerView's
 * handling of its bytes, and the no-service lines. Most tests run a table of inputs against exact
 * expected results.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "RegistryWhoisAnswerText.h"
#include "SchedulerFreeClock.h"
#include "TimeBounds.h"
#include "referral/IanaRecord.h"
#include "referral/ReferralHost.h"
#include "referral/RegistryWhoisText.h"
#include "referral/WhoisServerTable.h"
#include "referral/WhoisStep.h"
#include "result/ResultText.h"

namespace quenbrook {
namespace {

using namespace std::string_literals;

// The shape of IANA's record of a TLD, shortened.
const std::string kRecordStart = "% IANA WHOIS server\n\ndomain:       TEST\n\n";

// One input to ParseIanaRecord and the three fields it must yield; name labels the case in failure
// messages.
struct RecordCase {
    const char* name;
    std::string answer;
    bool isRecord;
    std::string server;
    std::string registrationUrl;
};

// refer beats whois wherever each appears, and an empty refer falls back to whois. Keys match in
// any case with blanks trimmed, and the first of a repeated key wins. The registration URL comes
// only from a remarks line starting "Registration information:". The answers without a domain line
// are not records, though their refer is still read. CR, LF or CR LF each end a line, and a value
// keeps NUL bytes and any colons after the first.
TEST(IanaRecordTest, TakesReferThenWhoisAndTheRegistrationAddress) {
    const std::vector<RecordCase> cases = {
        {"refer first",
         "refer:        whois.nic.test\n\n" + kRecordStart +
             "whois:        whois.other.test\n"
             "remarks:      Registration information: http://nic.test/\n",
         true, "whois.nic.test", "http://nic.test/"},
        {"whois only, CR LF", kRecordStart + "whois:   whois.nic.test\r\nstatus: ACTIVE\r\n", true,
         "whois.nic.test", ""},
        {"empty refer leaves whois", "refer:\n" + kRecordStart + "whois: whois.nic.test\n", true,
         "whois.nic.test", ""},
        {"keys in any case, blanks around", kRecordStart + "  REFER :\twhois.nic.test  \r", true,
         "whois.nic.test", ""},
        {"first of each wins", kRecordStart + "refer: a.test\nrefer: b.test\n", true, "a.test", ""},
        {"names none", kRecordStart + "status: ACTIVE\nremarks: Registration information: x\n",
         true, "", "x"},
        {"other remarks ignored", kRecordStart + "remarks: see http://elsewhere/\n", true, "", ""},
        {"not a record", "refer: whois.nic.test\n", false, "whois.nic.test", ""},
        {"empty", "", false, "", ""},
        {"no colon anywhere", "refer whois.nic.test\nwhois whois.nic.test\n", false, "", ""},
        {"lone CR ends a line", "domain: T\rrefer: whois.nic.test\rwhois: x\r", true,
         "whois.nic.test", ""},
        {"NUL stays in the value", kRecordStart + "refer: whois\0.test\n"s, true, "whois\0.test"s,
         ""},
        {"value after the first colon", kRecordStart + "refer: host:43\n", true, "host:43", ""},
    };
    for (const RecordCase& c : cases) {
        const IanaRecord record = ParseIanaRecord(c.answer);
        EXPECT_EQ(record.isRecord, c.isRecord) << c.name;
        EXPECT_EQ(record.whoisServer, c.server) << c.name;
        EXPECT_EQ(record.registrationUrl, c.registrationUrl) << c.name;
    }
}

// A line of many mebibytes, or a million short lines, costs one pass.
TEST(IanaRecordTest, CostsInProportionToTheAnswer) {
    // A single 16 MiB value, which must come back whole.
    const std::string oneLine = kRecordStart + "refer: " + std::string(16 * 1024 * 1024, 'a');
    std::string manyLines = kRecordStart;
    for (int i = 0; i < 1'000'000; ++i) {
        manyLines += "x:\n";
    }
    // The fill byte is the character just after ':', so this 16 MiB string holds no colon at all.
    const std::string noColon(16 * 1024 * 1024, ':' + 1);
    // On the thread's own clock, so that other processes' share of a loaded machine is left out.
    const test::SchedulerFreeClock clock;
    EXPECT_EQ(ParseIanaRecord(oneLine).whoisServer.size(), 16u * 1024 * 1024);
    EXPECT_TRUE(ParseIanaRecord(manyLines).isRecord);
    EXPECT_FALSE(ParseIanaRecord(noColon).isRecord);
    // The two-second bound covering the three parses above is checked only in uninstrumented
    // builds.
    if (!test::kInstrumentedBuild) {
        EXPECT_LT(clock.ElapsedMs(), 2'000);
    }
}

// An accepted name comes back lower-cased, and anything else gives nullopt. The cases refuse a
// single label, localhost and names under it, and dotted, hex or plain numeric forms including a
// numeric last label. They also refuse ports, brackets, empty or edge labels, hyphens at a label's
// ends, whitespace, CR LF, NUL, underscores, raw non-ASCII bytes and URLs.
TEST(ReferralHostTest, TakesPlainHostNamesOnly) {
    const std::string label63(63, 'a');
    // 63 times 3, plus 61, plus 3 dots is 253 characters, the longest accepted; one more b makes
    // 254 and is refused.
    const std::string name253 =
        label63 + "." + label63 + "." + label63 + "." + std::string(61, 'b');
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"whois.denic.de", "whois.denic.de"},
        {"WHOIS.Nic.UK", "whois.nic.uk"},
        {"whois-1.nic.xn--p1ai", "whois-1.nic.xn--p1ai"},
        {"1.2.3.example", "1.2.3.example"},
        {label63 + ".test", label63 + ".test"},
        {name253, name253},
        {name253 + "b", std::nullopt},
        {std::string(64, 'a') + ".test", std::nullopt},
        {"", std::nullopt},
        {"whois", std::nullopt},
        {"localhost", std::nullopt},
        {"whois.localhost", std::nullopt},
        {"192.0.2.1", std::nullopt},
        {"0x7f.0x1", std::nullopt},
        {"2130706433", std::nullopt},
        {"whois.1", std::nullopt},
        {"[::1]", std::nullopt},
        {"::1", std::nullopt},
        {"whois.nic.test:43", std::nullopt},
        {"whois.nic.test.", std::nullopt},
        {".whois.nic.test", std::nullopt},
        {"whois..test", std::nullopt},
        {"-whois.test", std::nullopt},
        {"whois-.test", std::nullopt},
        {"who is.test", std::nullopt},
        {"whois.test\r\nexample.com", std::nullopt},
        {"whois.test\0"s, std::nullopt},
        {"whois_1.test", std::nullopt},
        {"wh\xC3\xB6is.test", std::nullopt},
        {"http://whois.test/", std::nullopt},
    };
    for (const auto& [named, expected] : cases) {
        EXPECT_EQ(ReferralHost(named), expected) << named;
    }
}

// Parse keeps only entries with a usable host, given as a string or as an object with host and
// query, and key case does not matter. Only test, co.test and UP.test survive. The others fail for
// an empty host, an IP, a form with two %s, one without a final CR LF, one with a second line, one
// with another % directive, and a non-string value.
TEST(WhoisServerTableTest, KeepsUsableEntriesAndFindsTheLongestZone) {
    const auto table = WhoisServerTable::Parse(R"({
        "test": "whois.nic.test",
        "co.test": {"host": "whois.co.test", "query": "-x %s\r\n"},
        "sub.co.test": "",
        "ip.test": "192.0.2.1",
        "two.test": {"host": "whois.two.test", "query": "%s %s\r\n"},
        "open.test": {"host": "whois.open.test", "query": "%s"},
        "lines.test": {"host": "whois.lines.test", "query": "%s\r\nmore\r\n"},
        "pct.test": {"host": "whois.pct.test", "query": "%d %s\r\n"},
        "odd.test": 7,
        "UP.test": "whois.up.test"
    })");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->Size(), 3u);
    const auto match = [&](const char* name) {
        const auto found = table->LongestMatch(name);
        // LongestMatch gives the matched zone and a pointer to its entry, or nothing when no zone
        // ends the name.
        return found ? std::string(found->zone) + " " + found->entry->host : "";
    };
    EXPECT_EQ(match("example.test"), "test whois.nic.test");
    EXPECT_EQ(match("a.b.co.test"), "co.test whois.co.test");
    // sub.co.test was dropped, so its names fall back to co.test, as names under ip.test fall back
    // to test.
    EXPECT_EQ(match("x.sub.co.test"), "co.test whois.co.test");
    EXPECT_EQ(match("x.up.test"), "up.test whois.up.test");
    EXPECT_EQ(match("x.ip.test"), "test whois.nic.test");
    EXPECT_EQ(match("example.other"), "");
    // QueryFor puts the name in place of %s and returns the form without its trailing CR LF.
    EXPECT_EQ(table->LongestMatch("x.co.test")->entry->QueryFor("x.co.test"), "-x x.co.test");
    // Parse yields an empty result both for JSON that is not an object and for text that does not
    // parse.
    EXPECT_FALSE(WhoisServerTable::Parse("[1]"));
    EXPECT_FALSE(WhoisServerTable::Parse("{"));
}

TEST(WhoisServerTableTest, BuiltInTablesHoldIanaMapAndTheForms) {
    // Pins the number of entries in the built-in IANA table.
    EXPECT_EQ(WhoisServerTable::BuiltInIana().Size(), 872u);
    const auto de = WhoisServerTable::BuiltInExtra().LongestMatch("example.de");
    ASSERT_TRUE(de);
    EXPECT_EQ(de->entry->QueryFor("example.de"), "-T dn example.de");
    EXPECT_EQ(WhoisServerTable::BuiltInExtra().LongestMatch("example.jp")->entry->QueryFor("x.jp"),
              "x.jp/e");
}

// Flattens a step into one comparable string: "none" or "refused" for the two kinds that ask
// nothing, otherwise source, host and query. Any source other than the two named ones prints as
// "extra".
std::string Describe(const WhoisStep& step) {
    switch (step.kind) {
        case WhoisStep::Kind::NoService:
            return "none";
        case WhoisStep::Kind::Refused:
            return "refused";
        case WhoisStep::Kind::Ask:
            break;
    }
    const char* source = step.source == WhoisSource::NamedByIana      ? "iana"
                         : step.source == WhoisSource::BuiltInIanaMap ? "map"
                                                                      : "extra";
    return std::string(source) + " " + step.host + " [" + step.query + "]";
}

// Builds an IanaRecord that counts as a record and names the given server.
IanaRecord Naming(std::string server) {
    IanaRecord record;
    record.isRecord = true;
    record.whoisServer = std::move(server);
    return record;
}

TEST(WhoisStepTest, TakesTheServerAndFormFromTheRightPlace) {
    EXPECT_EQ(Describe(StepFromIana("example.de", Naming("whois.denic.de"))),
              "iana whois.denic.de [-T dn example.de]");
    // A form belongs to the server it was published for.
    EXPECT_EQ(Describe(StepFromIana("example.de", Naming("whois.other.de"))),
              "iana whois.other.de [example.de]");
    // The named host is lower-cased before its query form is looked up.
    EXPECT_EQ(Describe(StepFromIana("example.dk", Naming("WHOIS.PUNKTUM.DK"))),
              "iana whois.punktum.dk [--show-handles example.dk]");
    // A server with no published form is sent the bare name.
    EXPECT_EQ(Describe(StepFromIana("example.com", Naming("whois.verisign-grs.com"))),
              "iana whois.verisign-grs.com [example.com]");
    // IANA names none for .uk; the registry's server is in the built-in list.
    EXPECT_EQ(Describe(StepFromIana("example.uk", Naming(""))), "extra whois.nic.uk [example.uk]");
    // With no server from IANA and no built-in entry for the TLD, the step is no service.
    EXPECT_EQ(Describe(StepFromIana("example.gb", Naming(""))), "none");
    // IANA naming its own server, or naming an address that ReferralHost would refuse, gives a
    // refused step rather than one that asks.
    EXPECT_EQ(Describe(StepFromIana("example.de", Naming("whois.iana.org"))), "refused");
    EXPECT_EQ(Describe(StepFromIana("example.de", Naming("127.0.0.1"))), "refused");

    // The built-in IANA map is tried first, and the extra list fills in where the map has no
    // server, as for .uk.
    EXPECT_EQ(Describe(StepFromBuiltIn("example.de")), "map whois.denic.de [-T dn example.de]");
    EXPECT_EQ(Describe(StepFromBuiltIn("example.jp")), "map whois.jprs.jp [example.jp/e]");
    EXPECT_EQ(Describe(StepFromBuiltIn("example.uk")), "extra whois.nic.uk [example.uk]");
    EXPECT_EQ(Describe(StepFromBuiltIn("example.gb")), "none");

    // Only a name below a zone the extra list holds under a TLD gets a step, and the zone itself
    // does not: br.com alone finds none.
    EXPECT_EQ(Describe(StepBelowTld("example.br.com")),
              "extra whois.centralnic.com [example.br.com]");
    EXPECT_EQ(Describe(StepBelowTld("br.com")), "none");
    EXPECT_EQ(Describe(StepBelowTld("example.de")), "none");
    EXPECT_EQ(Describe(StepBelowTld("example.com")), "none");
}

TEST(RegistryWhoisTextTest, FirstLineSaysWhoNamedTheServer) {
    RegistryWhoisAnswer answer{"whois.denic.de", WhoisSource::NamedByIana, "Domain: x\n"};
    // RegistryWhoisText puts the source line and a CR LF before the answer. WhoisSourceLine gives
    // the line alone, and its parenthesis changes with the source.
    EXPECT_EQ(test::RegistryWhoisText(answer),
              "WHOIS server: whois.denic.de (named by whois.iana.org)\r\nDomain: x\n");
    answer.source = WhoisSource::BuiltInIanaMap;
    EXPECT_EQ(WhoisSourceLine(answer),
              "WHOIS server: whois.denic.de (from the built-in copy of IANA's list: "
              "whois.iana.org could not be asked)");
    answer.source = WhoisSource::BuiltInIanaMapAfterPartialAnswer;
    EXPECT_EQ(WhoisSourceLine(answer),
              "WHOIS server: whois.denic.de (from the built-in copy of IANA's list: "
              "whois.iana.org's answer came only in part)");
    answer.source = WhoisSource::BuiltInExtra;
    EXPECT_EQ(WhoisSourceLine(answer),
              "WHOIS server: whois.denic.de (from the built-in list of registry servers)");
}

TEST(RegistryWhoisTextTest, ShowsUtf8ReadablyAndEverythingElseAsItCame) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"plain\r\nascii\x01\x7F\tend\n", "plain\r\nascii\x01\x7F\tend\n"},
        // UTF-8: Latin-1 characters as their byte, others escaped, ASCII untouched.
        {"Stra\xC3\x9F"
         "e\r\n\xE6\x97\xA5\xE6\x9C\xAC\n",
         "Stra\xDF"
         "e\r\n\\u{65E5}\\u{672C}\n"},
        {"\xF0\x9F\x98\x80", "\\u{1F600}"},
        {"C1 \xC2\x85", "C1 \\u{0085}"},
        // Latin-1 and Latin-2 bytes are not UTF-8: byte for byte.
        {"M\xFCller\n", "M\xFCller\n"},
        {"\xA9 ok \xC3\xA9", "\xA9 ok \xC3\xA9"},
        // Cut in the middle of a character: not well-formed, so shown as it came.
        {"\xE6\x97\xA5\xE6\x9C", "\xE6\x97\xA5\xE6\x9C"},
        {"ok\xC3", "ok\xC3"},
        // Overlong and surrogate forms are not UTF-8 either.
        {"\xC0\xAF \xC3\xA9", "\xC0\xAF \xC3\xA9"},
        {"\xED\xA0\x80 \xC3\xA9", "\xED\xA0\x80 \xC3\xA9"},
        // What follows a NUL is never shown, so it does not decide the view.
        {"\xC3\xA9\0\xFF"s, "\xE9"},
        {"abc\0\xC3\xA9"s, "abc"},
    };
    for (const auto& [bytes, shown] : cases) {
        EXPECT_EQ(WhoisAnswerView(bytes), shown) << bytes;
    }
}

// Without a registration URL the result is a single line. With one, a second line follows, where
// the CR LF becomes two spaces and the NUL and ESC bytes are escaped, so the URL text stays on
// that line.
TEST(RegistryWhoisTextTest, NoServiceLinesKeepTheServersAddressOnItsLine) {
    EXPECT_EQ(
        NoServiceLines("gb", ""),
        std::vector<std::string>{"Neither an RDAP nor a WHOIS service is published for .gb."});
    const auto lines = NoServiceLines("xx", "http://nic.xx/\r\nFake: line\0\xC3\xA9\x1B"s);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1],
              "Registration information: http://nic.xx/  Fake: line\\u{0000}\xE9\\u{001B}");
    // Nothing in the lines breaks them once they go into the text.
    for (const std::string& line : lines) {
        EXPECT_EQ(NormaliseLineBreaks(line), line);
    }
}

}  // namespace
}  // namespace quenbrook
