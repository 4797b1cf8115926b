#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "record/WhoisDate.h"
#include "record/WhoisDomainReader.h"
#include "record/WhoisNumberReader.h"
#include "record/WhoisText.h"

namespace {

// A time either exists or is absent: its day is a real day within the years a text can name.
void CheckTime(const quenbrook::RecordDate& date) {
    if (!date.utc) {
        return;
    }
    const std::chrono::year_month_day day{std::chrono::floor<std::chrono::days>(*date.utc)};
    FUZZ_CHECK(day.ok());
    FUZZ_CHECK(day.year() >= std::chrono::year{999} && day.year() <= std::chrono::year{10000});
}

// Every date the reader returns is text of the answer, never one it made up.
void CheckDate(const quenbrook::RecordDate& date, std::string_view text) {
    CheckTime(date);
    if (date.utc) {
        FUZZ_CHECK(!date.original.empty());
        FUZZ_CHECK(text.find(date.original) != std::string_view::npos);
    }
}

}  // namespace

// The input is an answer's bytes, read both as a domain's and as a number's answer; its first
// 64 bytes are also read alone as a date, under each order of day and month.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view answer(reinterpret_cast<const char*>(data), size);
    const std::string text = quenbrook::WhoisTextAsUtf8(answer);
    const quenbrook::DomainRecord record = quenbrook::ReadWhoisDomain(answer);
    for (const quenbrook::RecordDate* date :
         {&record.created, &record.updated, &record.registryExpiry, &record.registrarExpiry}) {
        CheckDate(*date, text);
    }
    for (const std::string& status : record.statuses) {
        FUZZ_CHECK(!status.empty() && text.find(status) != std::string::npos);
    }
    for (const quenbrook::RecordNameServer& server : record.nameServers) {
        FUZZ_CHECK(!server.host.empty());
    }
    FUZZ_CHECK(quenbrook::ReadWhoisDomain(answer).statuses == record.statuses);
    (void)quenbrook::ReadWhoisNumber(answer);
    for (const quenbrook::DayOrder order :
         {quenbrook::DayOrder::Unknown, quenbrook::DayOrder::DayFirst,
          quenbrook::DayOrder::MonthFirst}) {
        const quenbrook::RecordDate date = quenbrook::ParseWhoisDate(answer.substr(0, 64), order);
        CheckTime(date);
        FUZZ_CHECK(date.utc || date.gap != quenbrook::DateGap::NotInAnswer);
    }
    return 0;
}
