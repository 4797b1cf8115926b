// RDAP lookups while the name server never answers: the resolver then holds each name
// for 30 s (see support/with-silent-resolver), and nothing that the lookup's owner does may
// wait for it.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <optional>
#include <string>
#include <thread>

#include "FoundBusy.h"
#include "SilentNameServer.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapError.h"
#include "rdap/RdapSettings.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Every name here goes to the silent server, never further: no answer can come for any.
RdapSettings Silent() {
    RdapSettings settings;
    settings.bootstrapUrl = "https://iana.silent.test/rdap/dns.json";
    settings.bootstrapTimeout = 20s;
    return settings;
}

struct Ended {
    std::optional<RdapFailure> failure;
    Clock::duration after{};  // from the owner's call to the lookup's end
};

// Starts a lookup, waits until its resolver has asked the name server, calls `end` and
// reports how long after the call the lookup had ended.
template <typename End>
Ended EndWhileResolving(RdapClient& client, const test::SilentNameServer& server, End end,
                        const StopFlag* stop = nullptr) {
    auto lookup = std::async(std::launch::async, [&client, stop]() -> std::optional<RdapFailure> {
        try {
            client.QueryRdap("example.com", stop);
        } catch (const RdapError& error) {
            return error.Kind();
        }
        return std::nullopt;
    });
    EXPECT_TRUE(server.WaitForQuery());
    const auto asked = Clock::now();
    end();
    Ended ended;
    ended.failure = lookup.get();
    ended.after = Clock::now() - asked;
    return ended;
}

// The resolver holds the name 30 s; Stop, and the owner's flag raised before it as an owner
// going away raises it, end the lookup within 100 ms, in every build, as they do for a server
// that is silent.
TEST(SilentResolverTest, StopAndShutdownEndTheLookupAtOnce) {
    const test::SilentNameServer server;
    RdapClient client(Silent());
    const Ended stopped = EndWhileResolving(client, server, [&client] { client.Stop(); });
    EXPECT_EQ(stopped.failure, RdapFailure::Stopped);
    EXPECT_LT(stopped.after, 100ms);
    EXPECT_FALSE(test::FoundBusy<RdapError>(
        [&client](const StopFlag* stop) { client.QueryRdap("example.com", stop); },
        RdapFailure::Busy));

    RdapClient closing(Silent());
    StopFlag shutDown;
    const Ended shut = EndWhileResolving(
        closing, server,
        [&closing, &shutDown] {
            shutDown.Request();
            closing.Stop();
        },
        &shutDown);
    EXPECT_EQ(shut.failure, RdapFailure::Stopped);
    EXPECT_LT(shut.after, 100ms);
    const auto us = [](Clock::duration time) {
        return std::chrono::duration_cast<std::chrono::microseconds>(time).count();
    };
    RecordProperty("stop_us", std::to_string(us(stopped.after)));
    RecordProperty("shutdown_us", std::to_string(us(shut.after)));
}

// A short bootstrap limit still holds: the built-in file serves after it, and the registry's
// own name, held too, ends at the connect limit. Both limits are 300 ms; the bound is ten
// times their sum, and a twentieth of what one held name would take.
TEST(SilentResolverTest, TheTimeLimitsHoldWhileTheResolverWaits) {
    const test::SilentNameServer server;
    RdapSettings settings = Silent();
    settings.bootstrapTimeout = 300ms;
    settings.connectTimeout = 300ms;
    RdapClient client(settings);
    const auto started = Clock::now();
    try {
        client.QueryRdap("example.com");
        ADD_FAILURE() << "the lookup was answered";
    } catch (const RdapError& error) {
        EXPECT_EQ(error.Kind(), RdapFailure::TimedOut) << error.what();
    }
    const auto took = Clock::now() - started;
    EXPECT_GE(took, 600ms);
    EXPECT_LT(took, 6s);
    EXPECT_GE(server.Queries(), 2U);
    RecordProperty(
        "lookup_ms",
        std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(took).count()));
}

}  // namespace
}  // namespace quenbrook
