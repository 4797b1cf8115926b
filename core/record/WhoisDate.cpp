/*
 * Turns one WHOIS date string into a RecordDate by scanning it by hand with Scan, a cursor over
 * the text. DatePart tries the year-first, day-first and month-name-first forms in that order,
 * each from the same start. ParseWhoisDate then reads what may follow the date: a packed time, a
 * 'T' time, a blank-separated time, a form note, a zone or a final stop. Leftover text, an
 * impossible calendar day or an impossible clock value leaves the result without a time. Otherwise
 * the local time minus the zone offset becomes the UTC instant.
 */
#include "record/WhoisDate.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "text/AsciiCase.h"
#include "text/Trim.h"

namespace quenbrook {

namespace {

using std::chrono::days;
using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

// The longest text worth reading: every known form is far shorter, and a long value is text.
constexpr std::size_t kLongestDate = 64;

// Index plus one is the month number, so both tables must stay in calendar order. They are lower
// case because MonthOfWord compares them with words already folded by Word.
constexpr std::array<std::string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                      "jul", "aug", "sep", "oct", "nov", "dec"};
constexpr std::array<std::string_view, 12> kFullMonths = {
    "january", "february", "march",     "april",   "may",      "june",
    "july",    "august",   "september", "october", "november", "december"};
// These are recognised only so that MonthNameFirst can skip a leading weekday; the weekday is
// never checked against the date.
constexpr std::array<std::string_view, 7> kWeekdays = {"mon", "tue", "wed", "thu",
                                                       "fri", "sat", "sun"};

// The zone names registries print after a time, with their offset in minutes.
struct NamedZone {
    std::string_view name;
    int minutes;
};
// Matched against Scan::Word's lower-cased letters, so "GMT" and "gmt" both give 0. Positive
// minutes are east of UTC, and the value is subtracted when the instant is built.
constexpr std::array<NamedZone, 13> kZones = {{{"z", 0},
                                               {"utc", 0},
                                               {"gmt", 0},
                                               {"ut", 0},
                                               {"cet", 60},
                                               {"cest", 120},
                                               {"eet", 120},
                                               {"eest", 180},
                                               {"msk", 180},
                                               {"jst", 540},
                                               {"kst", 540},
                                               {"brt", -180},
                                               {"brst", -120}}};

// Number, Exactly and Packed move the position only when they succeed. Word and Blanks always
// consume what they match, and the form readers built on them may stop partway. That is why
// callers save At() and Reset before trying another form.
class Scan {
public:
    explicit Scan(std::string_view text) : text_(text) {}

    bool Done() const { return at_ == text_.size(); }
    char Peek() const { return Done() ? '\0' : text_[at_]; }
    std::size_t At() const { return at_; }
    void Reset(std::size_t at) { at_ = at; }
    bool Take(char c) {
        // Peek gives '\0' past the end, so Done is checked too; without it Take('\0') would
        // succeed at the end and step past the text.
        if (Peek() != c || Done()) {
            return false;
        }
        ++at_;
        return true;
    }
    void Blanks() {
        while (!Done() && (text_[at_] == ' ' || text_[at_] == '\t')) {
            ++at_;
        }
    }
    // Between least and most digits, no more: a longer run is another form.
    std::optional<int> Number(std::size_t least, std::size_t most) {
        std::size_t count = 0;
        int value = 0;
        // A run longer than most fails at once, before the value grows, so Number(4, 4) on
        // 20270301 fails rather than reading 2027. Every call here passes most of at most 9, so
        // the value fits in an int.
        while (at_ + count < text_.size() && IsAsciiDigit(text_[at_ + count])) {
            if (++count > most) {
                return std::nullopt;
            }
            value = value * 10 + (text_[at_ + count - 1] - '0');
        }
        if (count < least) {
            return std::nullopt;
        }
        at_ += count;
        return value;
    }
    // Exactly count digits, whatever follows them: the hours and minutes of "+0530".
    std::optional<int> Exactly(std::size_t count) {
        // Unlike Number, a further digit does not fail: "+0530" reads hours 05 and leaves 30 for
        // the minutes.
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (at_ + i >= text_.size() || !IsAsciiDigit(text_[at_ + i])) {
                return std::nullopt;
            }
            value = value * 10 + (text_[at_ + i] - '0');
        }
        at_ += count;
        return value;
    }
    // The first width digits of a run of exactly width or width + 6 (a packed time after it).
    std::optional<int> Packed(std::size_t width) {
        std::size_t count = 0;
        while (at_ + count < text_.size() && IsAsciiDigit(text_[at_ + count])) {
            ++count;
        }
        // 20101204000000 has 14 digits (8 + 6), so Packed(8) gives 20101204 and leaves the six
        // time digits for ParseWhoisDate. A run of 9 or 12 digits is refused.
        if (count != width && count != width + 6) {
            return std::nullopt;
        }
        int value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = value * 10 + (text_[at_++] - '0');
        }
        return value;
    }
    // Reads letters only and lower-cases them. With no letter next it returns empty without moving
    // and never fails, so callers compare the result rather than test it.
    std::string Word() {
        std::string word;
        while (!Done() && ((text_[at_] >= 'a' && text_[at_] <= 'z') ||
                           (text_[at_] >= 'A' && text_[at_] <= 'Z'))) {
            word += text_[at_++];
        }
        return AsciiLower(std::move(word));
    }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

// Holds hour, minute and second as read. Ranges are checked by whoever builds a Clock: TimeOfDay,
// or ParseWhoisDate for packed times.
struct Clock {
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The date half of a parse before validation: month and day may still name an impossible day,
// which ParseWhoisDate rejects through year_month_day::ok.
struct Day {
    int year = 0;
    int month = 0;
    int day = 1;
    DatePrecision precision = DatePrecision::Day;
    // Written as one run of digits, which may go on into the time: 20101204000000.
    bool packed = false;
    // The time and zone that "Fri Mar 01 12:00:00 GMT 2027" puts between the day and the year.
    std::optional<Clock> clock;
    // Minutes east of UTC; only MonthNameFirst sets it, together with clock.
    std::optional<int> offset;
};

Day DayOf(int year, int month, int day, DatePrecision precision = DatePrecision::Day,
          bool packed = false) {
    Day made;
    made.year = year;
    made.month = month;
    made.day = day;
    made.precision = precision;
    made.packed = packed;
    return made;
}

// Accepts either the three-letter or the full English name, already lower-cased by Word, and
// returns 1 to 12.
std::optional<int> MonthOfWord(const std::string& word) {
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
        if (word == kMonths[i] || word == kFullMonths[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    return std::nullopt;
}

bool IsSeparator(char c) {
    return c == '-' || c == '/' || c == '.';
}

// 2027-03-01, 2027/03/01, 2027.03.01, "2027. 03. 01.", 2027-Mar-01, 20270301.
std::optional<Day> YearFirst(Scan& scan) {
    // Tried before the separated forms: 20270301 gives 20270301 / 10000 = 2027, / 100 % 100 = 3
    // and % 100 = 1. The result is flagged packed so a time directly after it can be read.
    if (const auto packed = scan.Packed(8)) {
        return DayOf(*packed / 10000, *packed / 100 % 100, *packed % 100, DatePrecision::Day, true);
    }
    const auto year = scan.Number(4, 4);
    const char separator = scan.Peek();
    if (!year || !IsSeparator(separator)) {
        return std::nullopt;
    }
    scan.Take(separator);
    // Only the dotted form allows blanks after a separator, as in "2027. 03. 01."; the dashed and
    // slashed forms must be tight.
    if (separator == '.') {
        scan.Blanks();
    }
    std::optional<int> month = scan.Number(1, 2);
    if (!month) {
        month = MonthOfWord(scan.Word());
    }
    // The same separator must close the month, so 2027-03/01 is refused.
    if (!month || !scan.Take(separator)) {
        return std::nullopt;
    }
    if (separator == '.') {
        scan.Blanks();
    }
    const auto day = scan.Number(1, 2);
    if (!day) {
        return std::nullopt;
    }
    // The closing stop of "2027. 03. 01." is optional and is taken here, so it is not left for the
    // trailing-text check.
    if (separator == '.') {
        scan.Take('.');
    }
    return DayOf(*year, *month, *day);
}

// 01-Mar-2027, 01.03.2027, 5.1.2018, 27-05-1999, 01/03/2027 (by the order given), Aug-1996.
std::optional<Day> DayFirst(Scan& scan, DayOrder order) {
    const std::size_t start = scan.At();
    // The month-and-year form is tried first: "Aug-1996" gives 1 August 1996 with Month precision.
    // A month word and '-' without a four-digit year fails outright, with no retry as digits.
    if (const auto month = MonthOfWord(scan.Word()); month && scan.Take('-')) {
        if (const auto year = scan.Number(4, 4)) {
            return DayOf(*year, *month, 1, DatePrecision::Month);
        }
        return std::nullopt;
    }
    scan.Reset(start);
    const auto first = scan.Number(1, 2);
    const char separator = scan.Peek();
    if (!first || !IsSeparator(separator)) {
        return std::nullopt;
    }
    scan.Take(separator);
    std::optional<int> second = scan.Number(1, 2);
    bool named = false;
    if (!second) {
        second = MonthOfWord(scan.Word());
        named = true;
    }
    if (!second || !scan.Take(separator)) {
        return std::nullopt;
    }
    const auto year = scan.Number(4, 4);
    if (!year) {
        return std::nullopt;
    }
    // Only an all-digit slashed date depends on the order. With DayFirst, 01/03/2027 is 1 March;
    // with MonthFirst it is 3 January; with Unknown it is nothing. Dashed, dotted and named-month
    // dates are always day first, so 27-05-1999 is 27 May.
    if (separator == '/' && !named) {
        if (order == DayOrder::Unknown) {
            return std::nullopt;
        }
        if (order == DayOrder::MonthFirst) {
            return DayOf(*year, *first, *second);
        }
    }
    return DayOf(*year, *second, *first);
}

std::optional<Clock> TimeOfDay(Scan& scan);
std::optional<int> Zone(Scan& scan);

// "Tue Dec 12 2000", "September  5 2000", "Dec 12 2000", "Fri Mar 01 12:00:00 GMT 2027".
std::optional<Day> MonthNameFirst(Scan& scan) {
    std::string word = scan.Word();
    for (const std::string_view weekday : kWeekdays) {
        if (word == weekday) {
            scan.Blanks();
            word = scan.Word();
            break;
        }
    }
    const auto month = MonthOfWord(word);
    if (!month) {
        return std::nullopt;
    }
    scan.Blanks();
    const auto day = scan.Number(1, 2);
    if (!day) {
        return std::nullopt;
    }
    scan.Blanks();
    // Year 0 is a placeholder until the year after the optional time has been read.
    Day found = DayOf(0, *month, *day);
    // Looks ahead for a time: "12:00:00" has one or two digits and then ':', while a year such as
    // 2000 fails Number(1, 2) because its run is four long. The position is rewound either way, so
    // TimeOfDay or the year reader starts at the same place.
    if (const std::size_t at = scan.At(); scan.Number(1, 2) && scan.Take(':')) {
        scan.Reset(at);
        found.clock = TimeOfDay(scan);
        scan.Blanks();
        found.offset = Zone(scan);
        // In the "Fri Mar 01 12:00:00 GMT 2027" form the zone is required. A time without a
        // recognised zone between it and the year makes the whole date fail.
        if (!found.clock || !found.offset) {
            return std::nullopt;
        }
        scan.Blanks();
    } else {
        scan.Reset(at);
    }
    const auto year = scan.Number(4, 4);
    if (!year) {
        return std::nullopt;
    }
    found.year = *year;
    return found;
}

// 12:00, 12:00:00, 12:00:00.187695; false when a time starts but is no time.
std::optional<Clock> TimeOfDay(Scan& scan) {
    const auto hour = scan.Number(1, 2);
    if (!hour || !scan.Take(':')) {
        return std::nullopt;
    }
    const auto minute = scan.Number(2, 2);
    if (!minute) {
        return std::nullopt;
    }
    Clock clock{*hour, *minute, 0};
    if (scan.Take(':')) {
        const auto second = scan.Number(2, 2);
        if (!second) {
            return std::nullopt;
        }
        clock.second = *second;
        // Fractions of up to nine digits are checked and then dropped; the result is only to the
        // second.
        if (scan.Take('.') || scan.Take(',')) {
            if (!scan.Number(1, 9)) {
                return std::nullopt;
            }
        }
    }
    // Checked after reading, so "24:00" or "12:60" fails instead of rolling over.
    if (clock.hour > 23 || clock.minute > 59 || clock.second > 59) {
        return std::nullopt;
    }
    return clock;
}

// Z, +03, +0300, +03:00, UTC, (JST); the offset in minutes east of UTC.
std::optional<int> Zone(Scan& scan) {
    // Inside parentheses only a zone name is read, as in "(JST)"; a sign is looked for only
    // without them.
    const bool parenthesised = scan.Take('(');
    const char sign = scan.Peek();
    std::optional<int> offset;
    if (!parenthesised && (sign == '+' || sign == '-')) {
        scan.Take(sign);
        const auto hour = scan.Exactly(2);
        if (!hour) {
            return std::nullopt;
        }
        int minute = 0;
        const bool colon = scan.Take(':');
        if (const auto given = scan.Exactly(2)) {
            minute = *given;
        } else if (colon) {
            return std::nullopt;
        }
        // "+03:30" gives 3 * 60 + 30 = 210, and "-0500" gives -300. Hours above 14, beyond any
        // offset in use, are refused.
        if (*hour > 14 || minute > 59) {
            return std::nullopt;
        }
        offset = (sign == '+' ? 1 : -1) * (*hour * 60 + minute);
    } else {
        // An unknown word gives no offset but its letters are already consumed, so the caller then
        // fails on what remains.
        const std::string word = scan.Word();
        for (const NamedZone& zone : kZones) {
            if (word == zone.name) {
                offset = zone.minutes;
            }
        }
    }
    if (parenthesised && !scan.Take(')')) {
        return std::nullopt;
    }
    return offset;
}

// A note of the form, "(YYYY-MM-DD)" or "(dd/mm/yyyy)", which some registries print after the
// date.
bool FormNote(Scan& scan) {
    // Both this note and a parenthesised zone start with '(', so on any failure the position is
    // restored and Zone can try the same text next.
    const std::size_t start = scan.At();
    if (!scan.Take('(')) {
        return false;
    }
    bool letters = false;
    while (!scan.Done() && scan.Peek() != ')') {
        const char c = static_cast<char>(AsciiLower(std::string(1, scan.Peek()))[0]);
        if (c == 'y' || c == 'm' || c == 'd') {
            letters = true;
        } else if (!IsSeparator(c)) {
            scan.Reset(start);
            return false;
        }
        // Steps over the checked character; Reset is the only way Scan moves by one without a
        // match.
        scan.Reset(scan.At() + 1);
    }
    if (!letters || !scan.Take(')')) {
        scan.Reset(start);
        return false;
    }
    return true;
}

// Each form reader may consume part of the text before failing, so every attempt restarts from the
// same position.
std::optional<Day> DatePart(Scan& scan, DayOrder order) {
    const std::size_t start = scan.At();
    if (auto day = YearFirst(scan)) {
        return day;
    }
    scan.Reset(start);
    if (auto day = DayFirst(scan, order)) {
        return day;
    }
    scan.Reset(start);
    return MonthNameFirst(scan);
}

}  // namespace

RecordDate ParseWhoisDate(std::string_view text, DayOrder order) {
    RecordDate date;
    // Control characters are trimmed first, and the trimmed text is what the result keeps as
    // original.
    text = TrimControls(text);
    date.original = std::string(text);
    date.gap = DateGap::Unreadable;
    // Empty text means the registry published no date. Text longer than kLongestDate is kept but
    // not read.
    if (text.empty() || text.size() > kLongestDate) {
        date.gap = text.empty() ? DateGap::NotPublished : DateGap::Unreadable;
        return date;
    }
    Scan scan(text);
    const std::size_t start = scan.At();
    // "before Aug-1996" sets before and reads the rest as usual. Any other leading word is rewound
    // and left to the form readers.
    if (scan.Word() == "before") {
        scan.Blanks();
        date.before = true;
    } else {
        scan.Reset(start);
    }
    auto day = DatePart(scan, order);
    if (!day) {
        return date;
    }
    Clock clock = day->clock.value_or(Clock{});
    bool timed = day->clock.has_value();
    std::optional<int> offset = day->offset;
    // A packed date may run straight on into its time: 20101204000000.
    if (day->packed && IsAsciiDigit(scan.Peek())) {
        const auto packed = scan.Number(6, 6);
        if (!packed) {
            return date;
        }
        clock = Clock{*packed / 10000, *packed / 100 % 100, *packed % 100};
        // Range-checked here because TimeOfDay is not used: 20101204250000 fails.
        if (clock.hour > 23 || clock.minute > 59 || clock.second > 59) {
            return date;
        }
        timed = true;
    }
    // 'T' joins an ISO 8601 date and time, and a valid time after it is then required.
    if (scan.Take('T') || scan.Take('t')) {
        const auto time = TimeOfDay(scan);
        if (!time) {
            return date;
        }
        clock = *time;
        timed = true;
    }
    // Each blank-separated item after the date must be one of: a time (only if none yet), a form
    // note, a zone (only if none yet) or a final stop. Anything else makes the whole text
    // unreadable, so "2027-03-01 approx" has no time.
    while (!scan.Done()) {
        scan.Blanks();
        if (scan.Done()) {
            break;
        }
        if (!timed && IsAsciiDigit(scan.Peek())) {
            const auto time = TimeOfDay(scan);
            if (!time) {
                return date;
            }
            clock = *time;
            timed = true;
            continue;
        }
        if (FormNote(scan)) {
            continue;
        }
        if (!offset) {
            offset = Zone(scan);
            if (offset) {
                continue;
            }
        }
        // A trailing stop ends some registries' dates: "2001-Aug-23.".
        if (scan.Take('.') && scan.Done()) {
            break;
        }
        return date;
    }
    // A month-only date such as "Aug-1996" cannot carry a time or a zone.
    if (day->precision == DatePrecision::Month && (timed || offset)) {
        return date;
    }
    const std::chrono::year_month_day ymd{std::chrono::year{day->year},
                                          std::chrono::month{static_cast<unsigned>(day->month)},
                                          std::chrono::day{static_cast<unsigned>(day->day)}};
    // ok() rejects days such as 30 February without normalising them. Four-digit years below 1000,
    // such as 0999, are refused.
    if (day->year < 1000 || !ymd.ok()) {
        return date;
    }
    // The offset is minutes east, so local time minus the offset is UTC: 2027-03-01T12:00:00+03:00
    // gives 09:00 UTC. A missing zone is taken as UTC, with zoneGiven false.
    date.utc = std::chrono::sys_days{ymd} + hours{clock.hour} + minutes{clock.minute} +
               seconds{clock.second} - minutes{offset.value_or(0)};
    // Any time read makes the precision Second, even 00:00:00; otherwise the date's own Day or
    // Month precision stands.
    date.precision = timed ? DatePrecision::Second : day->precision;
    date.zoneGiven = offset.has_value();
    return date;
}

}  // namespace quenbrook
