// The values the user gets, written out here rather than taken from the code's own constants,
// so that a slip in any of them fails instead of travelling into every test that uses it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "FailureLines.h"
#include "FakeInMemoryStorage.h"
#include "InlineRunner.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "lookup/BackgroundRunner.h"
#include "lookup/Lookup.h"
#include "result/ResultText.h"
#include "route/LookupSettings.h"
#include "route/ProductLookup.h"
#include "whois/WhoisClient.h"
#include "whois/WhoisSettings.h"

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

TEST(ProductValues, AFailedLookupShowsTheTwoLinesAsWritten) {
    test::FakeInMemoryStorage storage;
    ResultText result(storage, [] {});
    test::InlineRunner runner;
    ProductLookup lookup(LookupSettings{test::SettingsForPort(test::RefusedPort()), {}, {}}, result,
                         runner);

    lookup.Start({LookupWay::ChosenServer, "127.0.0.1 | loopback", "example.test"});

    EXPECT_EQ(storage.Text(), test::kFailureLines);
}

}  // namespace
}  // namespace quenbrook
