#pragma once

#include <string_view>

#include "record/RecordDate.h"

namespace quenbrook {

// The order of day and month in an all-digit date with slashes, which the text alone cannot
// tell: 01/03/2027 is read only when the registry's order is known.
enum class DayOrder { Unknown, DayFirst, MonthFirst };

// Reads a date in one of the forms registries write (ISO 8601 with or without time and zone,
// 01-Mar-2027, 01.03.2027, 2027/03/01, "2027. 03. 01.", 20270301, "Tue Mar 01 2027",
// "before Aug-1996", a trailing "(YYYY-MM-DD)" or zone name...). The result keeps the text; its
// time is absent, with the gap Unreadable, when the form is unknown, ambiguous under the order
// given, or names a day, hour or zone that does not exist. Nothing is normalised: 2027-02-30 is
// no date at all, not 2 March.
RecordDate ParseWhoisDate(std::string_view text, DayOrder order);

}  // namespace quenbrook
