#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace quenbrook {

// Why a date has no time: the answer did not have it, hid it, left its label empty, or wrote it in
// a form that cannot be read without guessing.
enum class DateGap { NotInAnswer, Redacted, NotPublished, Unreadable };

// How much of the time the text gave: a day alone is not midnight, and a month alone is no day.
enum class DatePrecision { Second, Day, Month };

// One date of a record, as the registry wrote it and as a time in UTC. A date whose text gave no
// zone is read as UTC and says so, since the registry's own zone is not in the answer.
struct RecordDate {
    std::string original;
    std::optional<std::chrono::sys_seconds> utc;
    DatePrecision precision = DatePrecision::Second;
    bool zoneGiven = false;
    // "before Aug-1996": the time is a bound, not the date itself.
    bool before = false;
    DateGap gap = DateGap::NotInAnswer;
};

}  // namespace quenbrook
