#include <pthread.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ParsedRdapRecord.h"
#include "RdapTextRule.h"
#include "TimeBounds.h"
#include "lookup/StopFlag.h"
#include "rdap/RdapError.h"
#include "rdap/render/RdapLabels.h"
#include "rdap/render/RdapText.h"

namespace quenbrook {
namespace {

using Clock = std::chrono::steady_clock;

// `piece` n times, joined by commas.
std::string Repeat(const std::string& piece, int n) {
    std::string joined;
    joined.reserve((piece.size() + 1) * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        joined += i == 0 ? "" : ",";
        joined += piece;
    }
    return joined;
}

// `piece` n times over.
std::string Times(const std::string& piece, int n) {
    std::string joined;
    for (int i = 0; i < n; ++i) {
        joined += piece;
    }
    return joined;
}

std::string Numbered(const std::string& before, int n, const std::string& after) {
    std::string joined;
    for (int i = 0; i < n; ++i) {
        joined += (i == 0 ? "" : ",") + before + std::to_string(i) + after;
    }
    return joined;
}

std::string Domain(const std::string& members) {
    return R"({"objectClassName":"domain","ldhName":"big.test",)" + members + "}";
}

std::string Emails(int n) {
    return Repeat(R"(["email",{},"text","e"])", n);
}

// Nested entities, each one a registrar with an abuse contact inside, `depth` levels down: the
// parser's depth limit is 100, and each level takes two.
std::string Nested(int depth) {
    std::string entity = R"({"roles":["abuse"],"vcardArray":["vcard",[["email",{},"text","a"]]]})";
    for (int i = 0; i < depth; ++i) {
        entity = R"({"roles":["registrar","abuse"],"vcardArray":["vcard",[["fn",{},"text","r"],)"
                 R"(["email",{},"text","a"]]],"entities":[)" +
                 entity + "]}";
    }
    return entity;
}

struct Body {
    const char* name;
    std::string registry;
    std::string registrar;  // empty: the registry links to none
};

// A count of the table below: as named in the plain build, a tenth of it under the sanitizers
// (TimeBounds.h), where at full size the suite took over two minutes. Each body still costs
// most for its size, and the bounds below are in proportion to the size.
constexpr int Sized(int count) {
    return count / test::kCostDivisor;
}

// Bodies made to cost the renderer most for their size: each one a way a renderer's work or
// text can multiply, or a line whose labels outweigh the little the server sent for it.
std::vector<Body> PathologicalBodies() {
    const std::string allRoles =
        R"("registrant","administrative","technical","billing","abuse","reseller","sponsor",)"
        R"("proxy","notifications","noc")";
    return {
        {"200 roles x 10,000 emails",
         Domain(R"("entities":[{"roles":[)" + Repeat(allRoles, 10) + "," +
                Numbered("\"role", 100, "\"") + R"(],"vcardArray":["vcard",[)" +
                Emails(Sized(10000)) + "]]}]"),
         ""},
        {"100,000 emails",
         Domain(R"("entities":[{"roles":["notifications"],"vcardArray":["vcard",[)" +
                Emails(Sized(100000)) + "]]}]"),
         ""},
        {"10,000 one-email entities of all roles",
         Domain(R"("entities":[)" +
                Repeat(R"({"roles":[)" + allRoles +
                           R"(],"vcardArray":["vcard",[["email",{},"text","e"]]]})",
                       Sized(10000)) +
                "]"),
         ""},
        {"deep and wide entity nesting",
         Domain(R"("entities":[)" + Nested(45) + "," + R"({"roles":["registrar"],"entities":[)" +
                Repeat(Nested(0), Sized(20000)) + "]}]"),
         ""},
        {"100,000 events",
         Domain(
             R"("events":[)" +
             Repeat(
                 R"({"eventAction":"a","eventDate":"b"},{"eventAction":"expiration","eventDate":"c"})",
                 Sized(50000)) +
             "]"),
         Domain(R"("events":[)" +
                Repeat(R"({"eventAction":"expiration","eventDate":"c"})", Sized(100000)) + "]")},
        {"huge notices",
         Domain(R"("notices":[{"title":"t","description":[")" + Repeat("a\\n", Sized(200000)) +
                R"(",")" + Repeat("\\n", Sized(200000)) + R"("]},)" +
                Repeat(R"({"title":"t","links":[{"href":"h"}]})", Sized(20000)) +
                R"(],"remarks":[)" + Repeat(R"({"description":[""]})", Sized(20000)) + "]"),
         ""},
        {"200,000 one-letter statuses",
         Domain(R"("status":[)" + Repeat("\"a\"", Sized(200000)) + "]"), ""},
        {"80,000 name server addresses",
         Domain(R"("nameservers":[{"ldhName":"n","ipAddresses":{"v4":[)" +
                Repeat("\"a\"", Sized(40000)) + R"(],"v6":[)" +
                Repeat("\"\xC4\x80\"", Sized(40000)) + "]}}]"),
         ""},
        {"80,000 street lines and 10,000 addresses",
         Domain(
             R"("entities":[{"roles":["notifications"],"vcardArray":["vcard",[["adr",{},"text",["","",[)" +
             Repeat("\"\xC4\x80\"", Sized(40000)) + "," + Repeat("\"a\\nb\"", Sized(40000)) +
             R"(],"","","",""]],)" +
             Repeat(R"(["adr",{"cc":"c"},"text",["","","s","c","r","p",""]])", Sized(10000)) +
             "]]}]"),
         ""},
        {"200,000 empty-ish redactions and DS records",
         Domain(R"("redacted":[)" + Repeat("{}", Sized(100000)) + "," +
                Repeat(R"({"method":"m"})", Sized(50000)) + R"(],"secureDNS":{"dsData":[)" +
                Repeat("{}", Sized(100000)) + "]}"),
         ""},
        {"a name of 256 Ki characters, each escaped to 8 bytes",
         Domain(R"("entities":[{"roles":["registrant"],"vcardArray":["vcard",[["fn",{},"text",")" +
                Times("\xC4\x80", Sized(256 * 1024)) + "\"]]]}]"),
         ""},
    };
}

RdapAnswer AnswerOf(const Body& body) {
    RdapAnswer answer;
    answer.name = "big.test";
    answer.registry =
        test::ParsedRdapRecord("https://registry.test/domain/big.test", body.registry);
    if (!body.registrar.empty()) {
        answer.registrarUrl = "https://registrar.test/domain/big.test";
        answer.registrar = test::ParsedRdapRecord(answer.registrarUrl, body.registrar);
    }
    return answer;
}

TEST(RdapTextCostTest, TextStaysInProportionToTheBodies) {
    for (const Body& body : PathologicalBodies()) {
        const RdapAnswer answer = AnswerOf(body);
        const std::size_t size = body.registry.size() + body.registrar.size();
        const auto start = Clock::now();
        const std::string text = RdapResultText(answer);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        std::printf("[ cost ] %s: body %zu B, text %zu B (%.2fx) in %.0f ms\n", body.name, size,
                    text.size(), static_cast<double>(text.size()) / static_cast<double>(size), ms);
        EXPECT_LE(text.size(), test::kRdapTextGrowth * size + test::kRdapTextFixedPart)
            << body.name;
        EXPECT_LE(text.size(), 2 * kRdapRecordTextLimit + test::kRdapTextFixedPart) << body.name;
        EXPECT_EQ(test::RdapTextRuleBreak(text), "") << body.name;
        EXPECT_NE(text.find("Domain Name: big.test"), std::string::npos) << body.name;
    }
}

TEST(RdapTextCostTest, ARecordPastTheLimitEndsInTheCutLineAndTheRegistrarFollows) {
    const std::string statuses = Domain(R"("status":[)" + Repeat("\"a\"", 300000) + "]");
    const RdapAnswer answer = AnswerOf({"", statuses, statuses});
    const std::string text = RdapResultText(answer);
    const std::string cut = std::string(kRdapTextCutLine) + "\r\n";
    const std::size_t firstCut = text.find(cut);
    ASSERT_NE(firstCut, std::string::npos);
    EXPECT_LE(firstCut, kRdapRecordTextLimit);
    EXPECT_GT(firstCut, kRdapRecordTextLimit - 100);
    EXPECT_EQ(text.substr(firstCut - 18, 18), "Domain Status: a\r\n");
    EXPECT_EQ(text.substr(firstCut + cut.size(), 22), "\r\nRegistrar's record\r\n");
    EXPECT_TRUE(text.ends_with(cut));
    EXPECT_EQ(test::RdapTextRuleBreak(text), "");
}

// The bound holds in the plain build, where the render ends a few milliseconds of its own work
// after the stop. The sanitizer builds, unoptimised and instrumented, run several times slower:
// they check that the stop ends the render, against three times the bound, which still fails a
// render that runs on to its end.
constexpr auto kStopBound = std::chrono::milliseconds(test::kInstrumentedBuild ? 300 : 100);

// The costliest body for its size that the client lets through: 4 MiB of one contact's mail.
std::string WorstBody() {
    return Domain(R"("entities":[{"roles":["registrant","technical"],"vcardArray":["vcard",[)" +
                  Emails(4 * 1024 * 1024 / 24) + "]]}]");
}

TEST(RdapTextCostTest, AStopRaisedBeforeTheRenderEndsIt) {
    StopFlag stop;
    stop.Request();
    RdapAnswer answer;
    answer.registry = {"https://r.test/domain/a.test", "https://r.test/domain/a.test",
                       nlohmann::json::object()};
    try {
        RdapResultText(answer, &stop);
        FAIL() << "the render ran on";
    } catch (const RdapError& error) {
        EXPECT_EQ(error.Kind(), RdapFailure::Stopped);
        EXPECT_STREQ(error.what(), "The lookup was stopped.");
    }
}

// The processor time a thread has had so far, by its clock.
std::chrono::nanoseconds WorkedSoFar(clockid_t thread) {
    timespec worked{};
    ::clock_gettime(thread, &worked);
    return std::chrono::seconds(worked.tv_sec) + std::chrono::nanoseconds(worked.tv_nsec);
}

TEST(RdapTextCostTest, AStopDuringTheRenderEndsItAtOnce) {
    RdapAnswer answer;
    answer.registry = test::ParsedRdapRecord("https://r.test/domain/a.test", WorstBody());
    answer.registrarUrl = "https://g.test/domain/a.test";
    answer.registrar = answer.registry;
    int stoppedMidway = 0;
    for (const int afterMs : {2, 20, 60, 120, 250}) {
        StopFlag stop;
        std::atomic<bool> stopped{false};
        Clock::time_point ended;
        std::chrono::nanoseconds workedAtEnd{};
        std::thread worker([&] {
            try {
                RdapResultText(answer, &stop);
            } catch (const RdapError& error) {
                stopped = error.Kind() == RdapFailure::Stopped;
            }
            ended = Clock::now();
            workedAtEnd = WorkedSoFar(CLOCK_THREAD_CPUTIME_ID);
        });
        clockid_t rendering{};
        ASSERT_EQ(::pthread_getcpuclockid(worker.native_handle(), &rendering), 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
        const auto raised = Clock::now();
        const auto workedAtRaise = WorkedSoFar(rendering);
        stop.Request();
        worker.join();
        if (!stopped) {
            // The render was quicker than the wait: it must have ended before the stop.
            EXPECT_LE(ended, raised) << afterMs;
            continue;
        }
        ++stoppedMidway;
        // The render's own work after the stop: a render does nothing but work, and what a
        // loaded machine gives to other processes meanwhile is not its latency.
        const auto latency = std::chrono::duration<double, std::milli>(workedAtEnd - workedAtRaise);
        std::printf("[ stop ] raised after %d ms: the render ended %.1f ms of work later\n",
                    afterMs, latency.count());
        EXPECT_LE(latency, kStopBound) << "raised after " << afterMs << " ms";
    }
    EXPECT_GT(stoppedMidway, 0);
}

}  // namespace
}  // namespace quenbrook
