// The RDAP lookup beside "Domain Whois": one replace of the result text, a failure line of its
// own, and one wait shared with the WHOIS lookup.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "FailureLines.h"
#include "FakeInMemoryStorage.h"
#include "HeldRunner.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "RdapWorld.h"
#include "RecordDay.h"
#include "lookup/BackgroundRunner.h"
#include "lookup/Lookup.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapError.h"
#include "rdap/render/RdapText.h"
#include "result/ResultText.h"
#include "route/LookupSettings.h"
#include "route/ProductLookup.h"
#include "route/RdapFailurePrefix.h"
#include "whois/WhoisSettings.h"

namespace quenbrook {
namespace {

using test::Behaviour;
using test::LoopbackWhoisServer;

using test::kFailureLines;

// The fixture joins one ProductLookup to an RDAP world, a loopback WHOIS server, a counting result
// text and a HeldRunner, so each test chooses when the worker runs by calling RunNext.
class LookupRdapTest : public ::testing::Test {
protected:
    LookupRdapTest() {
        // Every outcome is recorded, so tests can check that each lookup reports exactly one
        // outcome and that refused presses report none.
        lookup_.SetOutcomeHandler([this](LookupOutcome end) { ends_.push_back(end); });
    }

    // The WHOIS settings point at the loopback server's port, and the RDAP settings come from
    // world_.
    LookupSettings Settings() const {
        return {WhoisSettings{.port = whoisServer_.Port()}, world_.Settings(),
                test::RegistryWhoisNowhere()};
    }
    static void StartWhois(Lookup& lookup) {
        lookup.Start({LookupWay::ChosenServer, "127.0.0.1 | loopback", "example.test"});
    }
    // The registry way takes the domain alone, so the entry is left empty.
    static void StartRdap(Lookup& lookup, const std::string& domain) {
        lookup.Start({LookupWay::Registry, {}, domain});
    }
    void StartWhois() { StartWhois(lookup_); }
    void StartRdap(const std::string& domain) { StartRdap(lookup_, domain); }

    test::RdapWorld world_;
    LoopbackWhoisServer whoisServer_{Behaviour::Answer("Domain Name: EXAMPLE.TEST\n")};
    test::FakeInMemoryStorage storage_;
    // Declared before result_, which increments it on each change event.
    int changes_ = 0;
    ResultText result_{storage_, [this] { ++changes_; }};
    test::HeldRunner runner_;
    // Declared last: Settings() reads whoisServer_ and world_, and the lookup keeps result_ and
    // runner_, all of which must already be built.
    ProductLookup lookup_{Settings(), result_, runner_};
    std::vector<LookupOutcome> ends_;
};

TEST_F(LookupRdapTest, AnAnswerReplacesTheTextOnceAndAFailureLeavesOneLineSayingWhy) {
    // A separate client renders the expected text and the failure message directly, so the lookup
    // is checked against the client's own output.
    RdapClient reference(world_.Settings());
    const std::string expected =
        NormaliseLineBreaks(RdapResultText(reference.QueryRdap("normal.test")));
    std::string why;
    try {
        reference.QueryRdap("missing.test");
    } catch (const RdapError& error) {
        why = error.what();
    }
    // An empty cause would let the failure case match a bare sentence, so the test stops here
    // first.
    ASSERT_FALSE(why.empty());

    struct Case {
        const char* domain;
        std::string text;
        LookupOutcome end;
        // An answer replaces the text at once; a failure appends its sentence and its cause.
        int changes = 1;
    };
    // The padded domain must give the same text as the plain one after trimming. The 404 case
    // gives two lines: a sentence, then the client's message indented under "RDAP:", which are two
    // change events.
    for (const Case& c :
         {Case{"normal.test", expected, LookupOutcome::Answered},
          Case{" normal.test\t", expected, LookupOutcome::Answered},
          Case{"missing.test",
               "Not registered: 127.0.0.1 has no record of missing.test; check what you "
               "typed.\r\n    RDAP: " +
                   why + "\r\n",
               LookupOutcome::Failed, 2}}) {
        SCOPED_TRACE(c.domain);
        // Each case starts from an old answer and zeroed counters, so the clear and the
        // replacement can both be seen.
        result_.Replace("the previous answer");
        changes_ = 0;
        ends_.clear();
        StartRdap(c.domain);
        // Cleared at once, silently, while the lookup waits.
        EXPECT_EQ(result_.Text(), "");
        EXPECT_EQ(changes_, 0);
        // Runs the held worker and its completion, which writes the text and reports the outcome.
        runner_.RunNext();
        EXPECT_EQ(result_.Text(), c.text);
        EXPECT_EQ(changes_, c.changes);
        EXPECT_EQ(ends_, std::vector<LookupOutcome>{c.end});
    }
    // Guards against an empty or unrelated reference text making the answered cases pass
    // trivially.
    EXPECT_NE(expected.find("normal.test"), std::string::npos) << expected;
}

// The record read from what a lookup received reaches the owner once, after the text, which
// stays the text the answer alone makes.
TEST(LookupRecord, EachLookupHandsOverItsRecordAfterTheUnchangedText) {
    test::RdapWorld world;
    const char* const whoisAnswer =
        "Domain Name: EXAMPLE.TEST\nRegistry Expiry Date: 2030-05-06T00:00:00Z\n";
    LoopbackWhoisServer whoisServer{Behaviour::Answer(whoisAnswer)};
    test::FakeInMemoryStorage storage;
    ResultText result{storage, [] {}};
    test::HeldRunner runner;
    ProductLookup lookup{LookupSettings{WhoisSettings{.port = whoisServer.Port()}, world.Settings(),
                                        test::RegistryWhoisNowhere()},
                         result, runner};
    std::vector<LookupRecord> records;
    std::vector<std::string> textsAtRecord;
    std::vector<LookupOutcome> ends;
    // Runs at the moment the record is handed over: it records the text at that point and checks
    // that no outcome has been reported yet.
    lookup.SetRecordHandler([&](const LookupRecord& record) {
        records.push_back(record);
        textsAtRecord.push_back(result.Text());
        EXPECT_TRUE(ends.size() < records.size()) << "before the outcome";
    });
    lookup.SetOutcomeHandler([&](LookupOutcome end) { ends.push_back(end); });

    RdapClient reference(world.Settings());
    struct Case {
        const char* name;
        LookupRequest request;
        std::string text;
        RecordVerdict verdict;
        const char* registryExpiry;
        const char* registrarExpiry;
    };
    // The registry case also follows the registrar hop, giving two expiry days. The 404 gives
    // NotRegistered with no dates, and the WHOIS case reads its registry expiry from the answer's
    // "Registry Expiry Date" line.
    const Case cases[] = {
        {"registry RDAP with the registrar hop",
         {LookupWay::Registry, {}, "dated.test"},
         NormaliseLineBreaks(RdapResultText(reference.QueryRdap("dated.test"))),
         RecordVerdict::Registered,
         "2031-09-14",
         "2032-01-02"},
        {"registry RDAP 404",
         {LookupWay::Registry, {}, "missing.test"},
         "",
         RecordVerdict::NotRegistered,
         "",
         ""},
        {"chosen WHOIS server",
         {LookupWay::ChosenServer, "127.0.0.1 | loopback", "example.test"},
         NormaliseLineBreaks(whoisAnswer),
         RecordVerdict::Registered,
         "2030-05-06",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        records.clear();
        textsAtRecord.clear();
        ends.clear();
        lookup.Start(c.request);
        // No record is handed over at the press; it comes only with the completion.
        EXPECT_TRUE(records.empty());
        runner.RunNext();
        ASSERT_EQ(records.size(), 1u);
        ASSERT_EQ(ends.size(), 1u);
        // The text seen when the record arrived equals the final text, so the record follows the
        // text and does not change it.
        EXPECT_EQ(textsAtRecord[0], result.Text());
        // An empty expected text means the text is not compared here; the 404's text is checked
        // below.
        if (!c.text.empty()) {
            EXPECT_EQ(result.Text(), c.text);
        }
        ASSERT_TRUE(records[0].domain);
        // A domain lookup fills only the domain part of the record.
        EXPECT_FALSE(records[0].number);
        EXPECT_EQ(records[0].domain->verdict, c.verdict);
        EXPECT_EQ(test::RecordDay(records[0].domain->registryExpiry), c.registryExpiry);
        EXPECT_EQ(test::RecordDay(records[0].domain->registrarExpiry), c.registrarExpiry);
    }
    // The 404 keeps its failure lines, the record says why.
    lookup.Start({LookupWay::Registry, {}, "missing.test"});
    runner.RunNext();
    EXPECT_NE(result.Text().find("Not registered"), std::string::npos) << result.Text();
    // A failure hands over no record at all.
    lookup.Start({LookupWay::ChosenServer, "no host here", "example.test"});
    runner.RunNext();
    ASSERT_FALSE(records.empty());
    EXPECT_FALSE(records.back().domain);
    EXPECT_FALSE(records.back().number);
}

// Either press while either lookup waits ends at once in the two lines, as a second "Domain
// Whois" does; the waiting lookup's answer then replaces them.
TEST_F(LookupRdapTest, EitherLookupWhileOneWaitsFailsAtOnceWithTheTwoLines) {
    for (const bool rdapFirst : {true, false}) {
        SCOPED_TRACE(rdapFirst ? "RDAP waits" : "WHOIS waits");
        ends_.clear();
        if (rdapFirst) {
            StartRdap("normal.test");
        } else {
            StartWhois();
        }
        // Exactly one worker is held, so the presses below arrive while that lookup waits.
        ASSERT_EQ(runner_.Held(), 1u);
        // A press on either way fails at once with the two lines, queues no worker and reports no
        // outcome.
        StartRdap("normal.test");
        EXPECT_EQ(result_.Text(), kFailureLines);
        StartWhois();
        EXPECT_EQ(result_.Text(), kFailureLines);
        EXPECT_EQ(runner_.Held(), 1u);
        EXPECT_TRUE(ends_.empty());

        // The waiting lookup completes and its answer replaces the failure lines; the refused
        // presses add nothing.
        runner_.RunNext();
        const std::string text = result_.Text();
        if (rdapFirst) {
            // With a start position of 0, rfind matches only a prefix at the very start, so this
            // checks the text does not begin with the RDAP failure prefix.
            EXPECT_EQ(text.rfind(kRdapFailurePrefix, 0), std::string::npos);
            EXPECT_NE(text.find("normal.test"), std::string::npos) << text;
            EXPECT_EQ(ends_, std::vector<LookupOutcome>{LookupOutcome::Answered});
        } else {
            EXPECT_EQ(text, "Domain Name: EXAMPLE.TEST\r\n");
            EXPECT_EQ(ends_, std::vector<LookupOutcome>{LookupOutcome::Answered});
        }
    }
}

// The window suggests RDAP only after a WHOIS lookup that left nothing to read.
TEST_F(LookupRdapTest, AWhoisLookupTellsWhetherItLeftAnAnswer) {
    struct Case {
        const char* name;
        std::optional<Behaviour> behaviour;  // none: nothing listens on the port
        LookupOutcome end;
    };
    const Case cases[] = {
        {"answer", Behaviour::Answer("Domain Name: EXAMPLE.TEST\n"), LookupOutcome::Answered},
        {"empty answer", Behaviour::Answer(""), LookupOutcome::Unanswered},
        {"only a NUL", Behaviour::Answer(std::string("\0rest", 5)), LookupOutcome::Unanswered},
        {"closed at once", Behaviour::CloseSilently(), LookupOutcome::Unanswered},
        {"reset", Behaviour::ResetBeforeData(), LookupOutcome::Unanswered},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's server is reused, and each case only changes how it replies.
        whoisServer_.SetBehaviour(*c.behaviour);
        ends_.clear();
        StartWhois();
        runner_.RunNext();
        EXPECT_EQ(ends_, std::vector<LookupOutcome>{c.end});
    }
}

// Stop and closing the window reach a lookup whose worker has not begun yet: it then ends at
// once as a stopped lookup does, and nothing reaches a server. Stop ends that one lookup only;
// after closing, later lookups are stopped too.
TEST_F(LookupRdapTest, AStopBeforeTheWorkerBeginsEndsTheLookupWithoutConnecting) {
    struct Case {
        const char* name;
        bool rdap;
        bool shutDown;
    };
    for (const Case& c : {Case{"WHOIS, Stop", false, false}, Case{"RDAP, Stop", true, false},
                          Case{"WHOIS, closing", false, true}, Case{"RDAP, closing", true, true}}) {
        SCOPED_TRACE(c.name);
        // Clients of its own, so that the RDAP client's first request, the bootstrap file's,
        // shows whether the lookup reached the network.
        ProductLookup lookup(Settings(), result_, runner_);
        std::vector<LookupOutcome> ends;
        lookup.SetOutcomeHandler([&ends](LookupOutcome end) { ends.push_back(end); });
        const auto start = [&] {
            if (c.rdap) {
                StartRdap(lookup, "normal.test");
            } else {
                StartWhois(lookup);
            }
        };
        // Counts taken before the press, so any connection or bootstrap fetch by this lookup would
        // show as a difference.
        const std::size_t whoisAccepted = whoisServer_.Accepted();
        const std::size_t bootstrapAsked = world_.BootstrapRequests();
        start();
        ASSERT_EQ(runner_.Held(), 1u);
        // The stop comes while the worker is only held, before it has begun.
        if (c.shutDown) {
            lookup.Shutdown();
        } else {
            lookup.Stop();
        }
        runner_.RunNext();
        // A stopped RDAP lookup writes its own sentence and reports Stopped, while a stopped WHOIS
        // lookup shows the two failure lines and reports Unanswered.
        const std::string stopped =
            c.rdap ? std::string(
                         "Stopped: the lookup was stopped before any server was asked; "
                         "press the button again to ask anew.\r\n")
                   : kFailureLines;
        EXPECT_EQ(result_.Text(), stopped);
        EXPECT_EQ(ends, std::vector<LookupOutcome>{c.rdap ? LookupOutcome::Stopped
                                                          : LookupOutcome::Unanswered});
        // Neither the WHOIS server nor the bootstrap file was contacted.
        EXPECT_EQ(whoisServer_.Accepted(), whoisAccepted);
        EXPECT_EQ(world_.BootstrapRequests(), bootstrapAsked);

        // After Stop the next lookup runs normally and its text differs, while after Shutdown it
        // is stopped again and writes the same text.
        start();
        runner_.RunNext();
        EXPECT_EQ(result_.Text() == stopped, c.shutDown) << result_.Text();
    }
}

}  // namespace
}  // namespace quenbrook
