#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "SchedulerFreeClock.h"
#include "TimeBounds.h"
#include "record/WhoisDomainReader.h"
#include "record/WhoisNumberReader.h"

namespace quenbrook {
namespace {

constexpr std::size_t kMiB = std::size_t{1} << 20;

std::string Repeated(const std::string& part) {
    std::string answer;
    while (answer.size() < kMiB) {
        answer += part;
    }
    return answer;
}

std::string Numbered(const char* before, const char* after) {
    std::string answer;
    for (int i = 0; answer.size() < kMiB; ++i) {
        answer += before + std::to_string(i) + after;
    }
    return answer;
}

// A mebibyte of an answer's usual lines, of lists that grow with every line, of one line, and of
// bytes that are no text: each is read in the time of its size. The plain build reads each in
// under 50 ms; the bound is ten times that, on the thread's own clock so that a loaded machine's
// other work is left out.
TEST(WhoisRecordCost, AMebibyteIsReadInProportionToItsSize) {
    std::string noise(kMiB, '\0');
    std::uint32_t state = 12345;
    for (char& c : noise) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 24);
    }
    const std::string answers[] = {
        Repeated("Domain Name: QUENTA.TEST\r\nRegistry Expiry Date: 2031-09-14T04:00:00Z\r\n"
                 "Registrar: Example Registrar\r\nDomain Status: clientDeleteProhibited "
                 "https://icann.org/epp#clientDeleteProhibited\r\nRegistrant Name: REDACTED FOR "
                 "PRIVACY\r\n"),
        Numbered("nserver: ns", ".quenta.test 192.0.2.1\n"),
        Numbered("route: 10.0.0.0/8, 192.0.2.", "/32\n"),
        Numbered("Name servers:\n ns", ".t.test\n\nRegistrant:\n Someone\n\n"),
        "Registrant Name: " + Repeated("REDACTED x "),
        noise,
    };
    for (const std::string& answer : answers) {
        const test::SchedulerFreeClock clock;
        const DomainRecord domain = ReadWhoisDomain(answer);
        const NumberRecord number = ReadWhoisNumber(answer);
        const std::int64_t took = clock.ElapsedMs();
        EXPECT_NE(domain.verdict, RecordVerdict::NotRegistered) << answer.substr(0, 40);
        EXPECT_NE(number.verdict, RecordVerdict::NotRegistered) << answer.substr(0, 40);
        if (!test::kInstrumentedBuild) {
            EXPECT_LT(took, 500) << answer.substr(0, 40);
        }
    }
}

}  // namespace
}  // namespace quenbrook
