// The values the user gets, written out here rather than taken from the code's own constants,
// so that a slip in any of them fails instead of travelling into every test that uses it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "BackgroundRunner.h"
#include "Lookup.h"
#include "LoopbackWhoisServer.h"
#include "MemoryResultStorage.h"
#include "ResultText.h"
#include "WhoisClient.h"
#include "WhoisSettings.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;

TEST(ProductValues, TheExchangeRunsWithTheProductsSettings) {
    const WhoisSettings product;
    struct Row {
        const char* setting;
        std::uint64_t actual;
        std::uint64_t expected;
    };
    const Row rows[] = {
        {"server port", product.port, 43},
        {"connect time-out in ms",
         static_cast<std::uint64_t>(
             std::chrono::duration_cast<std::chrono::milliseconds>(product.connectTimeout).count()),
         120'000},
        {"largest single receive in bytes", product.receiveSize, 32'768},
        {"largest answer in bytes", product.answerLimit, 67'108'864},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.actual, row.expected) << row.setting;
    }
}

class InlineRunner final : public BackgroundRunner {
public:
    void Run(std::function<void()> job, std::function<void()> completion) override {
        job();
        completion();
    }
};

TEST(ProductValues, AFailedLookupShowsTheTwoLinesAsWritten) {
    WhoisSettings settings;
    settings.port = test::RefusedPort();
    settings.connectTimeout = 10s;
    WhoisClient client(settings);
    MemoryResultStorage storage;
    ResultText result(storage, [] {});
    InlineRunner runner;
    Lookup lookup(client, result, runner);

    lookup.LookupDomain("127.0.0.1 | loopback", "example.test");

    EXPECT_EQ(storage.Text(),
              "Could not connect to the Internet.\r\n"
              "Please make sure that you are connected to the internet and try again\r\n");
}

}  // namespace
}  // namespace quenbrook
