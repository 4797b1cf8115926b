#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FailureLines.h"
#include "FakeInMemoryStorage.h"
#include "HostileMatrix.h"
#include "InlineRunner.h"
#include "LoopbackWhoisServer.h"
#include "ProcessCounts.h"
#include "ProgressLog.h"
#include "RdapWorld.h"
#include "ReferralWorld.h"
#include "RegistryWhoisAnswerText.h"
#include "TimeBounds.h"
#include "lookup/BackgroundRunner.h"
#include "lookup/Lookup.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapError.h"
#include "rdap/render/RdapText.h"
#include "referral/RegistryWhois.h"
#include "referral/RegistryWhoisError.h"
#include "result/ResultText.h"
#include "route/LookupSettings.h"
#include "route/ProductLookup.h"
#include "whois/ChosenServerWay.h"
#include "whois/WhoisClient.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using test::HostileRow;
using test::HostOf;
using test::Target;

constexpr int kLookups = 2'000;
// Allocator pools, the name service's caches and thread stacks settle in the first lookups;
// growth is measured from there on.
constexpr int kWarmUp = 100;
constexpr std::size_t kMaxGrowth = 5 * 1024 * 1024;

std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t total = 0;
    std::size_t resident = 0;
    statm >> total >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

std::string ShownAnswer(const HostileRow& row) {
    if (!row.answer) {
        return test::kFailureLines;
    }
    std::string shown = NormaliseLineBreaks(*row.answer);
    return shown.substr(0, shown.find('\0'));
}

// Lookups one after the other through one client, as a window that is left open for a long
// time makes them, each against a server drawn from the matrix. Every lookup must end as its
// row says, with no descriptor left behind, and the process must not grow.
TEST(SoakTest, TwoThousandLookupsLeaveDescriptorsAndMemoryFlat) {
    test::HostileScale scale;
    scale.answerLimit = 256 * 1024;
    scale.drippedBytes = 3;
    scale.singleByteChunks = 2'000;
    // Waited out only by the row whose connect never completes: every other connect is made by
    // the kernel on loopback, in microseconds, whatever the test's threads are doing.
    scale.connectTimeout = 50ms;
    const std::vector<HostileRow> rows = test::HostileRows(scale);

    test::LoopbackWhoisServer server(test::Behaviour::CloseSilently());
    const test::UnansweredListener unanswered(HostOf(Target::Unanswered), server.Port());
    auto way = std::make_shared<ChosenServerWay>(test::SettingsFor(server.Port(), scale));
    WhoisClient& client = way->Client();
    test::FakeInMemoryStorage storage;
    ResultText result(storage, {});
    test::InlineRunner runner;
    Lookup lookup(result, runner);
    lookup.Register(LookupWay::ChosenServer, way);
    std::mt19937 draw(20'261'216);
    std::uniform_int_distribution<std::size_t> pick(0, rows.size() - 1);

    std::size_t descriptors = 0;
    std::size_t resident = 0;
    std::vector<int> drawn(rows.size(), 0);
    for (int i = 0; i < kWarmUp + kLookups; ++i) {
        if (i == kWarmUp) {
            descriptors = test::OpenDescriptors();
            resident = ResidentBytes();
        }
        const HostileRow& row = rows[pick(draw)];
        ++drawn[static_cast<std::size_t>(&row - rows.data())];
        server.SetBehaviour(row.behaviour);
        test::ProgressLog log;
        client.SetProgressHandler(log.Handler());
        auto stopper = test::StopperFor(row, client, log);
        lookup.Start({LookupWay::ChosenServer, HostOf(row.target) + " | soak", "example.com"});
        ASSERT_TRUE(stopper.get()) << row.name << ", lookup " << i;
        ASSERT_TRUE(result.Text() == ShownAnswer(row)) << row.name << ", lookup " << i;
        client.SetProgressHandler({});
        ASSERT_TRUE(server.WaitForClosed(server.Accepted(), 5s)) << row.name << ", lookup " << i;
        if (i >= kWarmUp) {
            // The name lookup's thread may hold the resolver's socket a moment longer.
            ASSERT_TRUE(test::DescriptorsSettleAt(descriptors, 5s))
                << row.name << ", lookup " << i << ": " << test::DescribeOpenDescriptors();
        }
    }
    const std::size_t grown = ResidentBytes() - std::min(resident, ResidentBytes());
    EXPECT_LT(grown, kMaxGrowth);
    RecordProperty("rss_growth_bytes", std::to_string(grown));
    RecordProperty("descriptors", std::to_string(descriptors));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_GT(drawn[r], 0) << rows[r].name << " was never drawn";
    }
    std::printf("soak: %d lookups, %zu descriptors throughout, resident growth %zu bytes\n",
                kLookups, descriptors, grown);
}

// RDAP lookups one after the other through one client, each against a row of the hostile
// matrix: every one ends as its row says, and neither descriptors nor memory grow.
TEST(SoakTest, RdapLookupsLeaveDescriptorsAndMemoryFlat) {
    constexpr int kRdapLookups = 400;
    constexpr int kRdapWarmUp = 20;
    test::RdapWorld world;
    RdapClient client(world.Settings());
    // Without the row past the 4 MiB cap: each of its bodies passes through the allocator
    // arenas of the server's worker threads, which keep the memory for reuse, and the growth
    // would measure glibc rather than the client. The matrix runs that row.
    std::vector<test::RdapRow> rows = test::RdapRows();
    std::erase_if(rows,
                  [](const test::RdapRow& row) { return row.failure == RdapFailure::TooLarge; });
    std::mt19937 draw(20'260'723);
    std::uniform_int_distribution<std::size_t> pick(0, rows.size() - 1);

    std::size_t descriptors = 0;
    std::size_t resident = 0;
    std::size_t shownBytes = 0;
    for (int i = 0; i < kRdapWarmUp + kRdapLookups; ++i) {
        if (i == kRdapWarmUp) {
            // The server's end of the last connection closes as soon as its answer is out, on
            // loopback in well under a millisecond; the pause leaves a loaded machine hundreds
            // of times that.
            std::this_thread::sleep_for(300ms);
            descriptors = test::OpenDescriptors();
            resident = ResidentBytes();
        }
        const test::RdapRow& row = rows[pick(draw)];
        std::future<void> stopper;
        if (row.stop) {
            stopper = std::async(std::launch::async, [&client, &world, held = world.Held()] {
                while (world.Held() == held) {
                    std::this_thread::sleep_for(1ms);
                }
                client.Stop();
            });
        }
        std::optional<RdapFailure> failure;
        try {
            const RdapAnswer answer = client.QueryRdap(row.domain);
            ASSERT_EQ(answer.registrar.has_value(), row.registrar.value_or(false))
                << row.name << ", lookup " << i;
            shownBytes += RdapResultText(answer).size();
        } catch (const RdapError& error) {
            failure = error.Kind();
        }
        if (stopper.valid()) {
            stopper.get();
        }
        ASSERT_EQ(failure, row.failure) << row.name << ", lookup " << i;
        world.Release();
        if (i >= kRdapWarmUp) {
            ASSERT_TRUE(test::DescriptorsSettleAt(descriptors, 5s))
                << row.name << ", lookup " << i << ": " << test::DescribeOpenDescriptors();
        }
    }
    const std::size_t grown = ResidentBytes() - std::min(resident, ResidentBytes());
    EXPECT_LT(grown, kMaxGrowth);
    EXPECT_GT(shownBytes, 0U);
    RecordProperty("rdap_rss_growth_bytes", std::to_string(grown));
    std::printf("soak: %d RDAP lookups, %zu descriptors throughout, resident growth %zu bytes\n",
                kRdapLookups, descriptors, grown);
}

// The registry button's front for names RDAP has no service for: the built-in bootstrap (the
// live one refused) and an empty extra table, so that every press goes on to WHOIS.
LookupSettings RegistryWhoisFront(const RegistryWhoisSettings& whois) {
    LookupSettings settings;
    settings.registry.bootstrapUrl =
        "https://127.0.0.1:" + std::to_string(test::RefusedPort()) + "/dns.json";
    settings.registry.extraServers = "{}";
    settings.registryWhois = whois;
    return settings;
}

// Registry WHOIS lookups one after the other, every other one through the registry button's
// front and the rest through the client alone, each drawn from the ways a referral ends:
// answered, IANA down and the built-in map, a referral refused, a registry that resets, says
// nothing or falls silent part-way. Neither descriptors nor memory grow.
TEST(SoakTest, RegistryWhoisLookupsLeaveDescriptorsAndMemoryFlat) {
    constexpr int kReferralLookups = 600;
    constexpr int kReferralWarmUp = 30;
    using test::Behaviour;
    using test::IanaRecordFor;
    struct Row {
        const char* name;
        bool ianaDown;
        Behaviour iana;
        Behaviour registry;
        std::optional<RegistryWhoisFailure> failure;
        // The registry's answer ends when the hop's silence limit runs out, not with a close.
        bool fallsSilent = false;
    };
    const std::string referral = IanaRecordFor("DE", "whois.denic.de");
    const std::vector<Row> rows = {
        {"answered", false, Behaviour::Answer(referral), Behaviour::Answer("Domain: x\n"), {}},
        {"IANA down", true, Behaviour::Answer(referral), Behaviour::Answer("Domain: x\n"), {}},
        {"referral refused", false, Behaviour::Answer(IanaRecordFor("DE", "127.0.0.1")),
         Behaviour::Answer("unused"), RegistryWhoisFailure::Refused},
        {"registry resets", false, Behaviour::Answer(referral), Behaviour::ResetBeforeData(),
         RegistryWhoisFailure::Receive},
        {"registry says nothing", false, Behaviour::Answer(referral), Behaviour::CloseSilently(),
         RegistryWhoisFailure::NoAnswer},
        {"registry silent part-way",
         false,
         Behaviour::Answer(referral),
         Behaviour::HoldOpen("Domain: \xE6\x97\xA5"),
         {},
         true},
    };
    test::ReferralWorld world;
    // Every server but the silent registry ends its answer with a close or a reset, so no limit
    // of theirs is ever waited out: limits far beyond any machine's pace keep a server that is
    // slow to be scheduled from being read as silent. The silent registry's limit is waited out
    // on every draw of its row, and is only as long as its first bytes need to be heard.
    const auto settings = [&world](std::optional<std::uint16_t> ianaPort, bool fallsSilent) {
        RegistryWhoisSettings limits = world.Settings(ianaPort, 30s);
        if (fallsSilent) {
            limits.registryHop.silenceTimeout = test::kHeardWithin;
        }
        return limits;
    };
    test::FakeInMemoryStorage storage;
    ResultText result(storage, [] {});
    test::InlineRunner runner;
    // The client alone and the registry button's front, each with IANA there and IANA down.
    struct Ways {
        RegistryWhois client;
        RegistryWhois ianaDown;
        ProductLookup front;
        ProductLookup frontIanaDown;
    };
    const auto ways = [&](bool fallsSilent) {
        return Ways{
            RegistryWhois(settings(std::nullopt, fallsSilent)),
            RegistryWhois(settings(test::RefusedPort(), fallsSilent)),
            ProductLookup(RegistryWhoisFront(settings(std::nullopt, fallsSilent)), result, runner),
            ProductLookup(RegistryWhoisFront(settings(test::RefusedPort(), fallsSilent)), result,
                          runner)};
    };
    Ways closing = ways(false);
    Ways silent = ways(true);
    LookupOutcome end = LookupOutcome::Failed;
    for (Ways* way : {&closing, &silent}) {
        for (Lookup* lookup : {&way->front, &way->frontIanaDown}) {
            lookup->SetOutcomeHandler([&end](LookupOutcome outcome) { end = outcome; });
        }
    }
    std::mt19937 draw(20'261'217);
    std::uniform_int_distribution<std::size_t> pick(0, rows.size() - 1);

    std::size_t descriptors = 0;
    std::size_t resident = 0;
    std::size_t shownBytes = 0;
    for (int i = 0; i < kReferralWarmUp + kReferralLookups; ++i) {
        if (i == kReferralWarmUp) {
            // Counted once both servers have closed their end of every connection so far.
            ASSERT_TRUE(world.iana.WaitForClosed(world.iana.Accepted(), 5s));
            ASSERT_TRUE(world.registry.WaitForClosed(world.registry.Accepted(), 5s));
            descriptors = test::OpenDescriptors();
            resident = ResidentBytes();
        }
        const Row& row = rows[pick(draw)];
        world.iana.SetBehaviour(row.iana);
        world.registry.SetBehaviour(row.registry);
        Ways& way = row.fallsSilent ? silent : closing;
        if (i % 2 == 1) {
            (row.ianaDown ? way.frontIanaDown : way.front).Start({LookupWay::Registry, {}, "x.de"});
            ASSERT_EQ(end, row.failure ? LookupOutcome::Failed : LookupOutcome::Answered)
                << row.name << ", lookup " << i;
            ASSERT_EQ(result.Text().rfind("WHOIS server: ", 0),
                      row.failure ? std::string::npos : 0U)
                << row.name << ", lookup " << i;
            shownBytes += result.Text().size();
        } else {
            std::optional<RegistryWhoisFailure> failure;
            try {
                shownBytes += test::RegistryWhoisText(
                                  (row.ianaDown ? way.ianaDown : way.client).Query("x.de"))
                                  .size();
            } catch (const RegistryWhoisError& error) {
                failure = error.Kind();
            }
            ASSERT_EQ(failure, row.failure) << row.name << ", lookup " << i;
        }
        if (i >= kReferralWarmUp) {
            // The servers' side of a connection may close a moment after the client's; what
            // else the lookup opened is closed before it returns, and 5 s is thousands of
            // times the step, for a loaded machine.
            ASSERT_TRUE(world.iana.WaitForClosed(world.iana.Accepted(), 5s));
            ASSERT_TRUE(world.registry.WaitForClosed(world.registry.Accepted(), 5s));
            ASSERT_TRUE(test::DescriptorsSettleAt(descriptors, 5s))
                << row.name << ", lookup " << i << ": " << test::DescribeOpenDescriptors();
        }
    }
    const std::size_t grown = ResidentBytes() - std::min(resident, ResidentBytes());
    EXPECT_LT(grown, kMaxGrowth);
    EXPECT_GT(shownBytes, 0U);
    RecordProperty("referral_rss_growth_bytes", std::to_string(grown));
    std::printf(
        "soak: %d registry WHOIS lookups, %zu descriptors throughout, resident growth %zu "
        "bytes\n",
        kReferralLookups, descriptors, grown);
}

}  // namespace
}  // namespace quenbrook
