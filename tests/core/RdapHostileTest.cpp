#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "FoundBusy.h"
#include "ProcessCounts.h"
#include "RdapWorld.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapError.h"
#include "rdap/RdapName.h"
#include "rdap/RdapUrl.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using test::DescribeOpenDescriptors;
using test::DescriptorsSettleAt;
using test::OpenDescriptors;

// One full stop closes every sentence, whatever stops the server's own words end in.
void ExpectOneFullStop(const std::string& sentence) {
    EXPECT_TRUE(sentence.ends_with(".")) << sentence;
    EXPECT_FALSE(sentence.ends_with("..")) << sentence;
}

bool Running(RdapClient& client) {
    return test::FoundBusy<RdapError>(
        [&client](const StopFlag* stop) { client.QueryRdap("normal.test", stop); },
        RdapFailure::Busy);
}

// Every row against one client: the exact outcome within its time, no descriptor left open,
// and the same client answering a normal lookup next.
TEST(RdapHostileTest, EveryRowEndsExactlyAndInTime) {
    test::RdapWorld world;
    RdapClient client(world.Settings());
    // The first lookup also fetches the live bootstrap file; the rows then start alike.
    ASSERT_NO_THROW(client.QueryRdap("self.test"));
    // Each row starts from the same count: the server may still be closing the last lookup's
    // connection when the next begins, in well under a millisecond on loopback; the pause
    // leaves a loaded machine hundreds of times that.
    std::this_thread::sleep_for(300ms);
    const std::size_t before = OpenDescriptors();
    for (const test::RdapRow& row : test::RdapRows()) {
        SCOPED_TRACE(row.name);
        // The server closes its end a little after the client: 5 s is thousands of times that.
        ASSERT_TRUE(DescriptorsSettleAt(before, 5s)) << DescribeOpenDescriptors();
        std::optional<RdapAnswer> answer;
        std::optional<RdapError> failure;
        // The clock starts before the stopper's pause, so the pause is a floor for the row.
        const auto started = Clock::now();
        std::future<Clock::duration> stopper;
        if (row.stop) {
            stopper = std::async(std::launch::async, [&client, &row, &world, held = world.Held()] {
                std::this_thread::sleep_for(row.atLeast);
                while (world.Held() == held) {
                    std::this_thread::sleep_for(1ms);
                }
                const auto asked = Clock::now();
                client.Stop();
                while (Running(client)) {
                    std::this_thread::sleep_for(1ms);
                }
                return Clock::now() - asked;
            });
        }
        try {
            answer = client.QueryRdap(row.domain);
        } catch (const RdapError& error) {
            failure = error;
        }
        const auto took = Clock::now() - started;
        if (row.stop) {
            // Every build: Stop wakes the transfer's wait at once, in about a millisecond; the
            // bound leaves a loaded machine a hundred times that.
            EXPECT_LT(stopper.get(), 100ms) << "Stop took too long to end the wait";
        }
        EXPECT_GE(took, row.atLeast);
        EXPECT_LT(took, row.atLeast + row.slack);
        if (row.failure) {
            ASSERT_TRUE(failure.has_value());
            EXPECT_EQ(failure->Kind(), *row.failure) << failure->what();
            EXPECT_NE(std::string(failure->what()).find(row.message), std::string::npos)
                << failure->what();
            ExpectOneFullStop(failure->what());
            if (row.whole) {
                EXPECT_EQ(failure->what(), row.message);
            }
        } else {
            ASSERT_TRUE(answer.has_value()) << failure->what();
            EXPECT_EQ(answer->registry.url, world.RegistryUrl(row.domain));
            EXPECT_EQ(answer->registrar.has_value(), row.registrar.value_or(false));
            EXPECT_EQ(answer->registrarUrl.empty(), !row.registrar.has_value());
            EXPECT_NE(answer->registrarFailure.find(row.message), std::string::npos)
                << answer->registrarFailure;
            EXPECT_EQ(answer->registrarFailure.empty(), row.registrar.value_or(true));
            // A stop while the registrar is asked keeps the registry's record.
            EXPECT_EQ(answer->registrarStopped, row.stop);
            if (row.registrar == true) {
                EXPECT_EQ(answer->registrarUrl, world.RegistrarUrl(row.domain));
            }
            if (!answer->registrarFailure.empty()) {
                ExpectOneFullStop(answer->registrarFailure);
            }
            if (row.whole) {
                EXPECT_EQ(answer->registrarFailure, row.message);
            }
        }
        EXPECT_FALSE(Running(client));
        world.Release();
        EXPECT_TRUE(DescriptorsSettleAt(before, 5s)) << DescribeOpenDescriptors();

        EXPECT_EQ(client.QueryRdap("normal.test").registry.url, world.RegistryUrl("normal.test"));
    }
    EXPECT_EQ(world.BootstrapRequests(), 1U);
}

// The answer the normal row follows: registry first, then the registrar's own URL, and the
// redirected row keeps both the URL asked and the one that answered.
TEST(RdapHostileTest, TheRegistrarHopAndRedirectsKeepTheirUrls) {
    test::RdapWorld world;
    RdapClient client(world.Settings());
    const RdapAnswer normal = client.QueryRdap(RdapQueryName("Normal.TEST."));
    EXPECT_EQ(normal.name, "normal.test");
    EXPECT_EQ(normal.registrarUrl, world.RegistrarUrl("normal.test"));
    ASSERT_TRUE(normal.registrar.has_value());
    EXPECT_EQ(normal.registrar->document.value("port43", ""), "whois.test");

    const RdapAnswer redirected = client.QueryRdap("three-redirects.test");
    EXPECT_EQ(redirected.registry.url, world.RegistryUrl("three-redirects.test"));
    EXPECT_NE(redirected.registry.answeredUrl.find("/hop/0"), std::string::npos);
    EXPECT_FALSE(redirected.registry.plainHttp);
}

// A registry that IANA lists on plain http is asked there, and its record says it came so.
TEST(RdapHostileTest, ARecordAskedOverPlainHttpIsMarked) {
    test::RdapWorld world;
    RdapClient client(world.Settings());
    const RdapAnswer plain = client.QueryRdap("a.plain");
    EXPECT_EQ(UrlScheme(plain.registry.url), "http");
    EXPECT_TRUE(plain.registry.plainHttp);
    EXPECT_FALSE(client.QueryRdap("normal.test").registry.plainHttp);
}

// Servers that know only plain JSON still answer, at a lower preference than RDAP's own type.
TEST(RdapHostileTest, TheRequestAcceptsRdapFirstThenPlainJson) {
    test::RdapWorld world;
    RdapClient client(world.Settings());
    EXPECT_EQ(client.QueryRdap("accept.test").registry.document.value("port43", ""),
              "application/rdap+json, application/json;q=0.9");
}

}  // namespace
}  // namespace quenbrook
