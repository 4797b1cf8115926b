// Every status a WHOIS or RDAP answer may give, in each of its spellings, read to the same code,
// the same meaning and the same setter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/StatusMeaning.h"

namespace {

using quenbrook::MeanStatus;
using quenbrook::StatusMeaning;
using quenbrook::StatusSetter;

// One entry of the status table: both spellings of a code, the party expected to set it, and a
// word its meaning must contain.
struct Row {
    // The camel-case spelling, which MeanStatus must give back as `code` for every form built from
    // this row.
    const char* epp;
    // The spaced, lower-case spelling. For most rows it is the same words as `epp`, but "ok" is
    // spelled "active" and "linked" is spelled "associated".
    const char* rdap;
    // Rows with a client prefix expect Registrar and rows with a server prefix expect Registry.
    // All other rows expect Neither, including the four prohibited codes with no prefix.
    StatusSetter setter;
    // A word the meaning must hold, so that two codes' sentences cannot be swapped unseen.
    const char* word;
};

// Thirty-four rows, and both table tests loop over all of them, so a code added here is checked in
// every spelling and for a sentence of its own. The expected words repeat across rows (for example
// "deleted" or "renewed"), so the word check alone cannot tell two rows apart; the sentence test
// does that.
const std::vector<Row> kRows{
    {"ok", "active", StatusSetter::Neither, "normally"},
    {"inactive", "inactive", StatusSetter::Neither, "name servers"},
    {"pendingCreate", "pending create", StatusSetter::Neither, "create"},
    {"pendingDelete", "pending delete", StatusSetter::Neither, "deleted"},
    {"pendingRenew", "pending renew", StatusSetter::Neither, "renewal"},
    {"pendingTransfer", "pending transfer", StatusSetter::Neither, "another registrar"},
    {"pendingUpdate", "pending update", StatusSetter::Neither, "change"},
    {"clientDeleteProhibited", "client delete prohibited", StatusSetter::Registrar, "deleted"},
    {"serverDeleteProhibited", "server delete prohibited", StatusSetter::Registry, "deleted"},
    {"clientHold", "client hold", StatusSetter::Registrar, "DNS"},
    {"serverHold", "server hold", StatusSetter::Registry, "DNS"},
    {"clientRenewProhibited", "client renew prohibited", StatusSetter::Registrar, "renewed"},
    {"serverRenewProhibited", "server renew prohibited", StatusSetter::Registry, "renewed"},
    {"clientTransferProhibited", "client transfer prohibited", StatusSetter::Registrar,
     "another registrar"},
    {"serverTransferProhibited", "server transfer prohibited", StatusSetter::Registry,
     "another registrar"},
    {"clientUpdateProhibited", "client update prohibited", StatusSetter::Registrar, "changed"},
    {"serverUpdateProhibited", "server update prohibited", StatusSetter::Registry, "changed"},
    {"addPeriod", "add period", StatusSetter::Neither, "registered"},
    {"autoRenewPeriod", "auto renew period", StatusSetter::Neither, "renewed"},
    {"renewPeriod", "renew period", StatusSetter::Neither, "renewed"},
    {"transferPeriod", "transfer period", StatusSetter::Neither, "new registrar"},
    {"redemptionPeriod", "redemption period", StatusSetter::Neither, "restore"},
    {"pendingRestore", "pending restore", StatusSetter::Neither, "restore"},
    {"linked", "associated", StatusSetter::Neither, "refers"},
    {"locked", "locked", StatusSetter::Neither, "changed"},
    {"removed", "removed", StatusSetter::Neither, "left out"},
    {"obscured", "obscured", StatusSetter::Neither, "replaced"},
    {"private", "private", StatusSetter::Neither, "public"},
    {"proxy", "proxy", StatusSetter::Neither, "stands in"},
    {"validated", "validated", StatusSetter::Neither, "checked"},
    {"renewProhibited", "renew prohibited", StatusSetter::Neither, "renewed"},
    {"updateProhibited", "update prohibited", StatusSetter::Neither, "changed"},
    {"transferProhibited", "transfer prohibited", StatusSetter::Neither, "another registrar"},
    {"deleteProhibited", "delete prohibited", StatusSetter::Neither, "deleted"},
};

// Upper-cases ASCII letters only and leaves every other byte as it is, so the result does not
// depend on the locale.
std::string Upper(std::string text) {
    for (char& c : text) {
        c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return text;
}

TEST(StatusMeaningTest, EveryFormOfEveryCodeReadsTheSame) {
    for (const Row& row : kRows) {
        const std::string epp = row.epp;
        // Nine spellings per row: each code bare and upper-cased; the code followed by a link,
        // either plain or in parentheses; the RDAP spelling followed by two blanks, an upper-case
        // scheme and a carriage return; the code wrapped in blanks and a tab; and the code
        // followed by a note in parentheses.
        const std::vector<std::string> forms{
            epp,
            row.rdap,
            Upper(epp),
            Upper(row.rdap),
            epp + " https://icann.org/epp#" + epp,
            epp + " (https://www.icann.org/epp#" + epp + ")",
            std::string(row.rdap) + "  HTTP://icann.org/epp#" + epp + "\r",
            "  " + epp + "\t",
            epp + " (paid and in zone)",
        };
        for (const std::string& form : forms) {
            const StatusMeaning meaning = MeanStatus(form);
            EXPECT_TRUE(meaning.known) << form;
            EXPECT_EQ(meaning.code, epp) << form;
            EXPECT_EQ(meaning.setter, row.setter) << form;
            // std::string::find is case-sensitive, so the word must appear in the meaning exactly
            // as written in the row.
            EXPECT_NE(meaning.meaning.find(row.word), std::string::npos)
                << form << ": " << meaning.meaning;
        }
    }
}

TEST(StatusMeaningTest, EveryCodeHasASentenceOfItsOwn) {
    for (const Row& row : kRows) {
        const std::string meaning = MeanStatus(row.epp).meaning;
        // Each meaning must be exactly one sentence: it ends with a full stop and contains no ". "
        // that would start a second sentence.
        EXPECT_EQ(meaning.back(), '.') << row.epp;
        EXPECT_EQ(meaning.find(". "), std::string::npos) << row.epp << ": " << meaning;
        for (const Row& other : kRows) {
            // Rows are compared by address, so a row is skipped only against itself. Each pair is
            // checked in both orders, which makes 34 × 33 comparisons.
            if (&other != &row) {
                EXPECT_NE(meaning, MeanStatus(other.epp).meaning) << row.epp << " " << other.epp;
            }
        }
    }
}

// The test expects unknown text to come back unknown, with setter Neither and a meaning containing
// "not know". The cases include a code missing one letter, "okay", and "(ok)": a parenthesised
// note after a known code is dropped, but a parenthesis around the code itself still leaves it
// unknown. The kept code is expected to lose a leading blank, and a link that follows a sentence
// is expected to be dropped.
TEST(StatusMeaningTest, AnUnknownCodeIsKeptAndSaidToBeUnknown) {
    const struct {
        const char* given;
        const char* kept;
    } cases[]{
        {"registrarLock", "registrarLock"},
        {"Registered until renewal date. https://example.test/status",
         "Registered until renewal date."},
        {"client frozen", "client frozen"},
        {"clientTransferProhibite", "clientTransferProhibite"},
        {"okay", "okay"},
        {"OK-UNTIL 20140903121852", "OK-UNTIL 20140903121852"},
        {"(ok)", "(ok)"},
        {" https://icann.org/epp#ok", "https://icann.org/epp#ok"},
    };
    for (const auto& c : cases) {
        const StatusMeaning meaning = MeanStatus(c.given);
        EXPECT_FALSE(meaning.known) << c.given;
        EXPECT_EQ(meaning.code, c.kept) << c.given;
        EXPECT_EQ(meaning.setter, StatusSetter::Neither) << c.given;
        EXPECT_NE(meaning.meaning.find("not know"), std::string::npos) << c.given;
    }
}

}  // namespace
