/*
 * Checks the server catalogue against a copy of its descriptions and a map of which entries share
 * a host. Every entry must read "host | description" in list order, and the groups must hold one
 * host each, distinct from every other group's. Every entry outside the groups must have a host of
 * its own. ServerHostOf must cut and trim the host by the rules in its own case table. Entries are
 * numbered from 1 throughout, as the list shows them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/ServerCatalogue.h"

namespace quenbrook {
namespace {

// The descriptions as the list shows them, entry 1 first.
constexpr std::array<std::string_view, 120> kDescriptions = {
    ".com & .net domains", ".org domains",   ".info domains", ".biz domains",   ".tv domains",
    ".biz domains",        ".us domains",    ".ca domains",   ".uk domains",    ".me domains",
    ".cc domains",         ".af domains",    ".al domains",   ".am domains",    ".art domains",
    ".as domains",         ".at domains",    ".au domains",   ".az domains",    ".ba domains",
    ".be domains",         ".bg domains",    ".bot domains",  ".br domains",    ".bt domains",
    ".by domains",         ".ch domains",    ".ck domains",   ".cl domains",    ".cn domains",
    ".cx domains",         ".cy domains",    ".cz domains",   ".de domains",    ".dk domains",
    ".edu domains",        ".ee domains",    ".eg domains",   ".es domains",    ".fi domains",
    ".to domains",         ".fr domains",    ".gb domains",   ".ge domains",    ".gm domains",
    ".gov domains",        ".gr domains",    ".gs domains",   ".hk domains",    ".hr domains",
    ".hu domains",         ".ie domains",    ".il domains",   ".ins domains",   ".int domains",
    ".iq domains",         ".is domains",    ".it domains",   ".jp domains",    ".kg domains",
    ".kr domains",         ".li domains",    ".lib domains",  ".lol domains",   ".lt domains",
    ".lu domains",         ".luv domains",   ".lv domains",   ".ma domains",    ".md domains",
    ".med domains",        ".mil domains",   ".mk domains",   ".moi domains",   ".ms domains",
    ".mt domains",         ".music domains", ".mx domains",   ".nic domains",   ".nl domains",
    ".no domains",         ".npo domains",   ".nu domains",   ".php domains",   ".pics domains",
    ".pka domains",        ".pl domains",    ".plan domains", ".pt domains",    ".pta domains",
    ".radio domains",      ".ro domains",    ".ru domains",   ".se domains",    ".sg domains",
    ".sh domains",         ".si domains",    ".sk domains",   ".sky domains",   ".sm domains",
    ".speed domains",      ".sql domains",   ".st domains",   ".su domains",    ".tc domains",
    ".tf domains",         ".th domains",    ".tj domains",   ".tm domains",    ".tn domains",
    ".to domains",         ".tr domains",    ".tw domains",   ".ua domains",    ".usa domains",
    ".va domains",         ".ve domains",    ".vg domains",   ".whois domains", ".yu domains",
};

// The one entry whose bar has no blank before it, so its separator is "| " where every other
// entry's is " | ".
constexpr std::size_t kEntryWithoutBlankBeforeBar = 52;

// Entries that share one host, by their numbers in the list (1-based).
struct SharedGroup {
    const char* name;
    std::vector<std::size_t> entries;
};

// Built once on first use and shared by the tests. Each group is listed by entry numbers, and its
// first entry's host stands for the whole group.
const std::vector<SharedGroup>& SharedGroups() {
    static const std::vector<SharedGroup> groups = {
        {"European registry",
         {13, 19, 20, 21, 22, 26, 32, 33, 37, 38, 39, 40, 41, 43,  44,  45,  47,  50,  51, 52,
          53, 57, 65, 68, 69, 70, 73, 76, 87, 89, 92, 97, 98, 100, 110, 112, 114, 116, 120}},
        {"shared 1", {23, 54, 64, 67, 74, 84, 85, 88, 101}},
        {"shared 2", {15, 71, 77, 91, 99}},
        {"shared 3", {63, 79, 102}},
        {".biz", {4, 6}},
        {"shared 4", {48, 75}},
        {"shared 5", {86, 90}},
        {"shared 6", {105, 118}},
    };
    return groups;
}

// Converts a 1-based number to the catalogue's index. Number 0 wraps to the largest size_t, so
// at() throws rather than reading out of range, as it does past the end.
std::string_view Entry(std::size_t number) {
    return WhoisServerEntries.at(number - 1);
}

std::string HostOf(std::size_t number) {
    return ServerHostOf(Entry(number));
}

// Rebuilding each entry from its own host and the expected description proves that the host is the
// text before the single bar and holds no blank.
TEST(Catalogue, EveryEntryIsHostBarDescriptionInListOrder) {
    ASSERT_EQ(WhoisServerEntries.size(), kDescriptions.size());
    for (std::size_t number = 1; number <= WhoisServerEntries.size(); ++number) {
        SCOPED_TRACE("entry " + std::to_string(number));
        const std::string_view entry = Entry(number);
        const std::string_view separator =
            number == kEntryWithoutBlankBeforeBar ? std::string_view("| ") : " | ";
        const std::string host = HostOf(number);
        ASSERT_FALSE(host.empty());
        EXPECT_EQ(entry, host + std::string(separator) + std::string(kDescriptions[number - 1]));
        EXPECT_EQ(std::count(entry.begin(), entry.end(), '|'), 1);
        EXPECT_EQ(host.find(' '), std::string::npos);
    }
}

// Each group's host is inserted into a set, and a failed insert shows a second group already using
// it.
TEST(Catalogue, SharedGroupsEachHaveOneHostOfTheirOwn) {
    std::set<std::string> groupHosts;
    for (const SharedGroup& group : SharedGroups()) {
        SCOPED_TRACE(group.name);
        const std::string host = HostOf(group.entries.front());
        for (std::size_t number : group.entries) {
            EXPECT_EQ(HostOf(number), host) << "entry " << number;
        }
        EXPECT_TRUE(groupHosts.insert(host).second) << host << " serves two groups";
    }
    EXPECT_EQ(HostOf(13), "whois.ripe.net");
    EXPECT_EQ(HostOf(4), "whois.nic.biz");
}

TEST(Catalogue, EveryOtherEntryHasAHostNoOtherEntryUses) {
    // One slot more than the entries so that entry numbers index it directly, leaving slot 0
    // unused.
    std::vector<bool> inGroup(WhoisServerEntries.size() + 1, false);
    std::size_t groupedEntries = 0;
    for (const SharedGroup& group : SharedGroups()) {
        for (std::size_t number : group.entries) {
            EXPECT_FALSE(inGroup[number]) << "entry " << number << " in two groups";
            inGroup[number] = true;
            ++groupedEntries;
        }
    }
    // 39 in the first group, then 9, 5 and 3, and four pairs: 39 + 9 + 5 + 3 + 8 = 64.
    EXPECT_EQ(groupedEntries, 64U);

    for (std::size_t number = 1; number <= WhoisServerEntries.size(); ++number) {
        if (inGroup[number]) {
            continue;
        }
        // Compares every pair both ways, about 120 × 119 lookups, so that an ungrouped entry
        // matching any other entry, grouped or not, is caught.
        for (std::size_t other = 1; other <= WhoisServerEntries.size(); ++other) {
            if (other != number) {
                EXPECT_NE(HostOf(number), HostOf(other)) << "entries " << number << ", " << other;
            }
        }
    }
}

// The 8 groups give 8 hosts and the 56 ungrouped entries one each: 8 + 56 = 64.
TEST(Catalogue, HoldsSixtyFourDistinctHosts) {
    std::set<std::string> hosts;
    for (std::string_view entry : WhoisServerEntries) {
        hosts.insert(ServerHostOf(entry));
    }
    EXPECT_EQ(hosts.size(), 64U);
}

TEST(Catalogue, NotedEntries) {
    EXPECT_EQ(HostOf(1), "whois.verisign-grs.com");
    EXPECT_EQ(HostOf(113), "whois.apnic.net");

    const std::string shared3 = HostOf(63);
    const std::string_view firstLabel = "whois.";
    ASSERT_TRUE(shared3.starts_with(firstLabel)) << shared3;
    // Entry 56's host is entry 63's with its leading "whois." label dropped, so the two count as
    // different hosts.
    EXPECT_EQ(HostOf(56), shared3.substr(firstLabel.size()));

    // Entries 41 and 111 have the same description from the bar on, yet 41 belongs to the first
    // group and 111 does not.
    EXPECT_EQ(Entry(41).substr(Entry(41).find('|')), Entry(111).substr(Entry(111).find('|')));
    EXPECT_EQ(HostOf(41), HostOf(13));
    EXPECT_NE(HostOf(111), HostOf(41));

    // Entries 4 and 6 are identical as whole strings, host and description both.
    EXPECT_EQ(Entry(4), Entry(6));
    EXPECT_EQ(HostOf(52), HostOf(13));
    EXPECT_NE(HostOf(93), HostOf(104)) << ".ru and .su";
}

// Bytes up to and including the blank are trimmed from both ends of the host, but 0x7F and high
// bytes stay. A NUL counts among the trimmed bytes, so the NUL case needs the sv literal to keep
// its length. Inner blanks and case are kept. Without any bar the entry comes back whole and
// untrimmed, as the last four cases show.
TEST(ServerHostOf, TakesTheTrimmedTextBeforeTheFirstBar) {
    struct Case {
        std::string_view entry;
        std::string_view host;
    };
    using namespace std::string_view_literals;
    const Case cases[] = {
        {"whois.example | .ex domains", "whois.example"},
        {"whois.example| .ex domains", "whois.example"},
        {"whois.example|", "whois.example"},
        {"  \t whois.example \r\n | x", "whois.example"},
        {"\x01\x1f whois.example \x7f\x20| x", "whois.example \x7f"},
        {"\0whois.example\0| x"sv, "whois.example"},
        {"\xa0whois.example\xff | x", "\xa0whois.example\xff"},
        {"\x80 | x", "\x80"},
        {"a | b | c", "a"},
        {"a|b|c", "a"},
        {"| .ex domains", ""},
        {"    | .ex domains", ""},
        {"\t\r\n | x", ""},
        {"|", ""},
        {"ExAmPlE.Host | x", "ExAmPlE.Host"},
        {"who is | x", "who is"},
        {"whois.example", "whois.example"},
        {"  whois.example \t", "  whois.example \t"},
        {" ", " "},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ServerHostOf(c.entry), c.host) << '"' << c.entry << '"';
    }
}

}  // namespace
}  // namespace quenbrook
