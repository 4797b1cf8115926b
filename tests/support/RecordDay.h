#pragma once

#include <chrono>
#include <cstdio>
#include <string>

#include "record/RecordDate.h"

namespace quenbrook::test {

// The UTC day of a record's date as YYYY-MM-DD, or empty when the date has no time.
inline std::string RecordDay(const RecordDate& date) {
    if (!date.utc) {
        return "";
    }
    const std::chrono::year_month_day ymd{std::chrono::floor<std::chrono::days>(*date.utc)};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", int(ymd.year()), unsigned(ymd.month()),
                  unsigned(ymd.day()));
    return text;
}

}  // namespace quenbrook::test
