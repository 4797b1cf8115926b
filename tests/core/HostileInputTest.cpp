// What a pasted or look-alike field makes of a lookup: a character that stands for one a name
// may not hold is refused by name, never dropped, and a control character left inside the
// trimmed field reaches no server, whichever button is pressed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FailureLines.h"
#include "FakeInMemoryStorage.h"
#include "HeldRunner.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "RdapWorld.h"
#include "lookup/FailureLines.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapError.h"
#include "rdap/RdapName.h"
#include "rdap/render/RdapText.h"
#include "result/ResultText.h"
#include "route/LookupSettings.h"
#include "route/ProductLookup.h"
#include "whois/WhoisSettings.h"

namespace quenbrook {
namespace {

using namespace std::string_literals;
using test::Behaviour;
using test::kFailureLines;
using test::LoopbackWhoisServer;

class HostileInputTest : public ::testing::Test {
protected:
    HostileInputTest() {
        lookup_.SetOutcomeHandler([this](LookupOutcome end) { ends_.push_back(end); });
    }

    LookupSettings Settings() const {
        return {WhoisSettings{.port = whoisServer_.Port()}, world_.Settings(),
                test::RegistryWhoisNowhere()};
    }

    // The press and its whole lookup; the result text it leaves.
    std::string Press(LookupWay way, const std::string& typed) {
        ends_.clear();
        lookup_.Start({way, "127.0.0.1 | loopback", typed});
        runner_.RunNext();
        return result_.Text();
    }

    test::RdapWorld world_;
    LoopbackWhoisServer whoisServer_{Behaviour::Answer("Domain Name: EXAMPLE.TEST\n")};
    test::FakeInMemoryStorage storage_;
    ResultText result_{storage_, [] {}};
    test::HeldRunner runner_;
    ProductLookup lookup_{Settings(), result_, runner_};
    std::vector<LookupOutcome> ends_;
};

struct LookAlike {
    const char* name;
    std::string typed;
    std::string line;  // the whole result text
};

// Each of these once lost its look-alike on the way to the registry, so that paypal／evil.com
// asked for paypalevil.com and the WHOIS fallback after it asked the same wrong name.
TEST_F(HostileInputTest, ALookAlikeOfACharacterANameCannotHoldIsRefusedByName) {
    const auto refusal = [](const std::string& echo, const std::string& held) {
        return "RDAP: \"" + echo + "\" is not a domain name RDAP can look up: it holds " + held +
               "; a domain name holds only letters, digits, hyphens and dots.\r\n";
    };
    const LookAlike rows[] = {
        {"full-width solidus",
         "paypal\xEF\xBC\x8F"
         "evil.com",
         refusal("paypal\\u{FF0F}evil.com", "U+FF0F, which stands for \"/\" (U+002F)")},
        {"full-width commercial at",
         "user\xEF\xBC\xA0"
         "example.com",
         refusal("user\\u{FF20}example.com", "U+FF20, which stands for \"@\" (U+0040)")},
        {"full-width number sign",
         "a\xEF\xBC\x83"
         "b.com",
         refusal("a\\u{FF03}b.com", "U+FF03, which stands for \"#\" (U+0023)")},
        {"full-width colon",
         "a\xEF\xBC\x9A"
         "b.com",
         refusal("a\\u{FF1A}b.com", "U+FF1A, which stands for \":\" (U+003A)")},
        {"full-width plus",
         "a\xEF\xBC\x8B"
         "b.com",
         refusal("a\\u{FF0B}b.com", "U+FF0B, which stands for \"+\" (U+002B)")},
        {"full-width question mark",
         "a\xEF\xBC\x9F"
         "b.com",
         refusal("a\\u{FF1F}b.com", "U+FF1F, which stands for \"?\" (U+003F)")},
        {"full-width less-than",
         "a\xEF\xBC\x9C"
         "b.com",
         refusal("a\\u{FF1C}b.com", "U+FF1C, which stands for \"<\" (U+003C)")},
        {"full-width low line",
         "a\xEF\xBC\xBF"
         "b.com",
         refusal("a\\u{FF3F}b.com", "U+FF3F, which stands for \"_\" (U+005F)")},
        // A no-break space is a Latin-1 character, and the result area shows it as one.
        {"no-break space", "exa\xC2\xA0mple.com",
         refusal("exa\xA0mple.com", "U+00A0, which stands for a blank (U+0020)")},
        {"ideographic space", "exa\xE3\x80\x80mple.com",
         refusal("exa\\u{3000}mple.com", "U+3000, which stands for a blank (U+0020)")},
        {"parenthesised digit", "a\xE2\x91\xB4.com",
         refusal("a\\u{2474}.com", "U+2474, which stands for \"(1)\"")},
        {"a sign whose decomposition holds \"=\"",
         "a\xE2\x89\xA0"
         "b.com",
         "RDAP: \"a\\u{2260}b.com\" is not a domain name RDAP can look up: it holds U+2260, "
         "which the rules for host names refuse.\r\n"},
        // Nothing is left of it once the mapping has dropped what it ignores (a fuzzer found
        // that this once read before the start of the mapped name).
        {"only a soft hyphen", "\xC2\xAD",
         "RDAP: \"\xAD\" is not a domain name RDAP can look up: nothing of it is left once IDNA "
         "has mapped it.\r\n"},
        // The ASCII characters themselves, named as their look-alikes are.
        {"solidus", "paypal/evil.com", refusal("paypal/evil.com", "\"/\" (U+002F)")},
        {"blank", "exa mple.com", refusal("exa mple.com", "a blank (U+0020)")},
    };
    for (const LookAlike& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Press(LookupWay::Registry, row.typed), row.line);
        EXPECT_EQ(ends_, std::vector<LookupOutcome>{LookupOutcome::Failed});
    }
    EXPECT_EQ(world_.BootstrapRequests(), 0u);
    EXPECT_EQ(whoisServer_.Accepted(), 0u);
}

// UTS 46 maps these to the letters, digits and stops they are forms of, or drops them as it
// ignores them: the name asked is the one shown, and is answered as the ASCII name is.
TEST_F(HostileInputTest, FormsOfLettersDigitsAndStopsAreAskedAsThoseCharacters) {
    const std::string expected =
        NormaliseLineBreaks(RdapResultText(RdapClient(world_.Settings()).QueryRdap("normal.test")));
    const LookAlike rows[] = {
        {"full-width letters",
         "\xEF\xBD\x8E\xEF\xBD\x8F\xEF\xBD\x92\xEF\xBD\x8D\xEF\xBD\x81"
         "\xEF\xBD\x8C.test",
         expected},
        {"ideographic full stop", "normal\xE3\x80\x82test", expected},
        {"full-width full stop at the end", "NORMAL.TEST\xEF\xBC\x8E", expected},
        {"soft hyphen", "nor\xC2\xADmal.test", expected},
        {"zero-width space", "nor\xE2\x80\x8Bmal.test", expected},
    };
    for (const LookAlike& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Press(LookupWay::Registry, row.typed), row.line);
        EXPECT_EQ(ends_, std::vector<LookupOutcome>{LookupOutcome::Answered});
    }
    EXPECT_NE(expected.find("normal.test"), std::string::npos) << expected;
}

struct Pasted {
    const char* name;
    std::string typed;
    std::string line;  // what the registry button leaves
};

// A query is one line. Removing the character would ask for a name the user did not type, so
// the chosen server's lookup fails as every one of its failures does, with no connection made,
// and the registry button says which character it was.
TEST_F(HostileInputTest, AControlCharacterInsideTheFieldReachesNoServer) {
    const auto refusal = [](const std::string& echo, const std::string& code) {
        return echo + " is not something to look up: it holds the control character " + code +
               ", which no query may hold.\r\n";
    };
    const Pasted rows[] = {
        {"CR LF", "example.test\r\nhelp", refusal("example.test  help", "U+000D")},
        {"LF", "example.test\nhelp", refusal("example.test help", "U+000A")},
        {"CR", "example.test\rhelp", refusal("example.test help", "U+000D")},
        {"TAB", "exa\tmple.test", refusal("exa mple.test", "U+0009")},
        {"NUL", "exa\0mple.test"s, refusal("exa\\u{0000}mple.test", "U+0000")},
        {"DEL", "exa\x7Fmple.test", refusal("exa\\u{007F}mple.test", "U+007F")},
        {"ESC", "exa\x1B[2Jmple.test", refusal("exa\\u{001B}[2Jmple.test", "U+001B")},
        {"blanks around, CR LF inside", " \texample.test\r\nhelp\r\n ",
         refusal("example.test  help", "U+000D")},
        {"an address", "192.0.2.1\r\n198.51.100.1", refusal("192.0.2.1  198.51.100.1", "U+000D")},
    };
    for (const Pasted& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Press(LookupWay::ChosenServer, row.typed), kFailureLines);
        EXPECT_EQ(ends_, std::vector<LookupOutcome>{LookupOutcome::Unanswered});
        EXPECT_EQ(Press(LookupWay::Registry, row.typed), row.line);
        EXPECT_EQ(ends_, std::vector<LookupOutcome>{LookupOutcome::Failed});
    }
    EXPECT_EQ(whoisServer_.Accepted(), 0u);
    EXPECT_EQ(world_.BootstrapRequests(), 0u);

    // The server was there all along: controls around the name are trimmed, and it is asked.
    EXPECT_EQ(Press(LookupWay::ChosenServer, "\t example.test \r\n"),
              "Domain Name: EXAMPLE.TEST\r\n");
    EXPECT_EQ(whoisServer_.ReceivedQueries(), std::vector<std::string>{"example.test\r\n"});
}

// The client's own reading, which the registry's WHOIS server is asked by too.
TEST(RdapQueryNameLookAlikes, TheNameIsTheMappingOrARefusal) {
    const std::pair<const char*, const char*> mapped[] = {
        {"\xEF\xBD\x85\xEF\xBD\x98\xEF\xBD\x81\xEF\xBD\x8D\xEF\xBD\x90\xEF\xBD\x8C\xEF\xBD\x85"
         ".com",
         "example.com"},
        {"EXAMPLE\xEF\xBC\x8E"
         "COM\xEF\xBD\xA1",
         "example.com"},
        {"\xE2\x91\xA0.com", "1.com"},
        {"b\xC3\xBC"
         "cher\xEF\xBC\x8D"
         "x.example",
         "xn--bcher-x-n2a.example"},
    };
    for (const auto& [typed, expected] : mapped) {
        EXPECT_EQ(RdapQueryName(typed), expected) << typed;
    }
    for (const char* typed : {"example.com\r\nhelp", "a\xEF\xBC\x8F", "\xEF\xBC\x8F", "a\xC2\xA0",
                              "\xE2\x89\xA0.com", "ok.example\xE3\x80\x80",
                              "b\xC3\xBC"
                              "cher\xEF\xBC\x8F.example"}) {
        try {
            const std::string name = RdapQueryName(typed);
            ADD_FAILURE() << typed << " was asked as " << name;
        } catch (const RdapError& error) {
            EXPECT_EQ(error.Kind(), RdapFailure::InvalidName) << typed;
            EXPECT_NE(std::string(error.what()).find("it holds "), std::string::npos)
                << error.what();
        }
    }
}

// However much is pasted, the refusal stays one short line.
TEST(RdapQueryNameLookAlikes, ARefusalRepeatsOnlyTheStartOfAPaste) {
    std::string pasted;
    for (int i = 0; i < 20'000; ++i) {
        pasted += "\xEF\xBD\x85";
    }
    pasted += "\xEF\xBC\x8F.com";
    try {
        RdapQueryName(pasted);
        ADD_FAILURE() << "a paste of " << pasted.size() << " bytes was asked";
    } catch (const RdapError& error) {
        const std::string line = error.what();
        EXPECT_LT(line.size(), 2'000u);
        EXPECT_NE(line.find("\\u{FF45}...\" is not a domain name"), std::string::npos) << line;
        EXPECT_NE(line.find("it holds U+FF0F"), std::string::npos) << line;
    }
}

}  // namespace
}  // namespace quenbrook
