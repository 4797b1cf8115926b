/*
 * Table-driven tests for ParseWhoisDate. Each DateRow gives a text and a day order, and expects
 * the UTC time as Written shows it, the precision, and whether a zone was given. The parameterised
 * suite runs one test per row. A row expecting "absent" must instead report the gap Unreadable,
 * and its precision and zone fields are then not checked. A separate test covers empty, blank and
 * overlong values.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <optional>
#include <ostream>
#include <string>

#include "record/WhoisDate.h"

namespace quenbrook {
namespace {

// The time in UTC as "2027-03-01T12:00:00Z", so that a failing row shows what was read.
std::string Written(const std::optional<std::chrono::sys_seconds>& time) {
    // Gives a readable word for a missing time, so that a row expecting no date compares as plain
    // text.
    if (!time) {
        return "absent";
    }
    // Splits the time into whole days and the remainder, so that year_month_day and hh_mm_ss each
    // get a part they can convert.
    const auto day = std::chrono::floor<std::chrono::days>(*time);
    const std::chrono::year_month_day ymd{day};
    const std::chrono::hh_mm_ss clock{*time - day};
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(clock.hours().count()),
                  int(clock.minutes().count()), int(clock.seconds().count()));
    return text;
}

// `precision` and `zoneGiven` are checked only when a time was read.
struct DateRow {
    const char* text;
    DayOrder order;
    const char* utc;
    DatePrecision precision;
    bool zoneGiven;
};

// GoogleTest prints a failing row's parameter with this, so the report shows the quoted text.
std::ostream& operator<<(std::ostream& out, const DateRow& row) {
    return out << '"' << row.text << '"';
}

class WhoisDateForms : public testing::TestWithParam<DateRow> {};

TEST_P(WhoisDateForms, ReadsTheTimeTheTextNames) {
    const DateRow& row = GetParam();
    // The original text must be kept unchanged, whether or not it could be read.
    const RecordDate date = ParseWhoisDate(row.text, row.order);
    EXPECT_EQ(date.original, row.text);
    EXPECT_EQ(Written(date.utc), row.utc);
    if (date.utc) {
        EXPECT_EQ(date.precision, row.precision);
        EXPECT_EQ(date.zoneGiven, row.zoneGiven);
    } else {
        EXPECT_EQ(date.gap, DateGap::Unreadable);
    }
}

// Short names that keep each table row on one line.
constexpr auto kDay = DatePrecision::Day;
constexpr auto kSecond = DatePrecision::Second;
constexpr auto kMonth = DatePrecision::Month;
constexpr auto kAny = DayOrder::Unknown;

// Worked cases: "12:00:00+03:00" reads as 09:00 UTC and "12:00:00 -0530" as 17:30. JST, which is
// nine hours ahead, turns 13:20:20 into 04:20:20. Fractions of a second are dropped, and the
// precision stays Second. "before Aug-1996" reads as the first of the month with Month precision.
// Slash dates are read only when a day order is given. Impossible days, months, hours, minutes,
// seconds and zones are rejected rather than moved to a nearby value, as is text with any surplus
// around a date.
INSTANTIATE_TEST_SUITE_P(
    Forms, WhoisDateForms,
    testing::Values(
        DateRow{"2027-03-01", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"2027-03-01T12:00:00Z", kAny, "2027-03-01T12:00:00Z", kSecond, true},
        DateRow{"2027-03-01T12:00:00.0Z", kAny, "2027-03-01T12:00:00Z", kSecond, true},
        DateRow{"2027-03-01T12:00:00.187695+03:00", kAny, "2027-03-01T09:00:00Z", kSecond, true},
        DateRow{"2027-03-01T21:44:25+01:00", kAny, "2027-03-01T20:44:25Z", kSecond, true},
        DateRow{"2027-03-01 12:00:00+03", kAny, "2027-03-01T09:00:00Z", kSecond, true},
        DateRow{"2027-03-01 12:00:00 +03:00", kAny, "2027-03-01T09:00:00Z", kSecond, true},
        DateRow{"2027-03-01 12:00:00 -0530", kAny, "2027-03-01T17:30:00Z", kSecond, true},
        DateRow{"2027-03-01 12:00:00", kAny, "2027-03-01T12:00:00Z", kSecond, false},
        DateRow{"01-Mar-2027", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"01-mar-2027", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"01-Mar-2027 17:17:40 UTC", kAny, "2027-03-01T17:17:40Z", kSecond, true},
        DateRow{"01.03.2027", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"1.3.2027 10:46:30", kAny, "2027-03-01T10:46:30Z", kSecond, false},
        DateRow{"01-03-2027", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"2027/03/01", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"2027/03/01 13:20:20 (JST)", kAny, "2027-03-01T04:20:20Z", kSecond, true},
        DateRow{"2027.03.01", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"2027.03.01 23:20:39", kAny, "2027-03-01T23:20:39Z", kSecond, false},
        DateRow{"2027. 03. 01.", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"2027-Mar-01.", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"2027-03-01 (YYYY-MM-DD)", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"20270301", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"20270301 17:57:27", kAny, "2027-03-01T17:57:27Z", kSecond, false},
        DateRow{"20270301121852", kAny, "2027-03-01T12:18:52Z", kSecond, false},
        DateRow{"Mon Mar 01 2027", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"March  1 2027", kAny, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"Mon Mar 01 23:59:59 GMT 2027", kAny, "2027-03-01T23:59:59Z", kSecond, true},
        DateRow{"before Aug-1996", kAny, "1996-08-01T00:00:00Z", kMonth, false},
        // Slashes with the day first or last: only the registry's order can tell.
        DateRow{"01/03/2027", kAny, "absent", kDay, false},
        DateRow{"01/03/2027", DayOrder::DayFirst, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"03/01/2027", DayOrder::MonthFirst, "2027-03-01T00:00:00Z", kDay, false},
        DateRow{"13/01/2027", DayOrder::MonthFirst, "absent", kDay, false},
        // Days, months, hours and zones that do not exist are no date, never the nearest one.
        DateRow{"2027-02-30", kAny, "absent", kDay, false},
        DateRow{"2028-02-29", kAny, "2028-02-29T00:00:00Z", kDay, false},
        DateRow{"2027-02-29", kAny, "absent", kDay, false},
        DateRow{"2027-13-01", kAny, "absent", kDay, false},
        DateRow{"2027-00-10", kAny, "absent", kDay, false},
        DateRow{"2027-03-00", kAny, "absent", kDay, false},
        DateRow{"2027-03-01T25:00:00Z", kAny, "absent", kDay, false},
        DateRow{"2027-03-01T12:60:00Z", kAny, "absent", kDay, false},
        DateRow{"2027-03-01T12:00:61Z", kAny, "absent", kDay, false},
        DateRow{"2027-03-01T12:00:00+25:00", kAny, "absent", kDay, false},
        DateRow{"2027-03-01T12:00:00 XYZ", kAny, "absent", kDay, false},
        DateRow{"31.04.2027", kAny, "absent", kDay, false},
        DateRow{"32-Mar-2027", kAny, "absent", kDay, false},
        DateRow{"01-Mrz-2027", kAny, "absent", kDay, false},
        DateRow{"20271301", kAny, "absent", kDay, false},
        DateRow{"20270301256000", kAny, "absent", kDay, false},
        DateRow{"before Aug-1996 12:00", kAny, "absent", kDay, false},
        // Text that only looks like a date in part is no date.
        DateRow{"2027-03-01 and more", kAny, "absent", kDay, false},
        DateRow{"2027", kAny, "absent", kDay, false},
        DateRow{"202703011", kAny, "absent", kDay, false},
        DateRow{"0999-03-01", kAny, "absent", kDay, false},
        DateRow{"never", kAny, "absent", kDay, false}));

// Empty or blank text counts as not published. A long run of digits is still Unreadable rather
// than NotPublished.
TEST(WhoisDateGaps, AnEmptyValueIsNotPublishedAndALongOneIsText) {
    EXPECT_EQ(ParseWhoisDate("", DayOrder::Unknown).gap, DateGap::NotPublished);
    EXPECT_EQ(ParseWhoisDate("   ", DayOrder::Unknown).gap, DateGap::NotPublished);
    const RecordDate longText = ParseWhoisDate(std::string(200, '2'), DayOrder::Unknown);
    EXPECT_FALSE(longText.utc);
    EXPECT_EQ(longText.gap, DateGap::Unreadable);
}

}  // namespace
}  // namespace quenbrook
