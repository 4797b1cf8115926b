/*
 * Parses an RFC 9224 bootstrap file into its publication time and an index of service keys to base
 * URLs, the index built by the maker given. The time is reduced to UTC seconds since the epoch
 * plus a nine-digit fraction, so NewerThan can compare files written with different offsets.
 * BuiltIn wraps Parse for the compiled-in copy. When that copy does not parse, it falls back to an
 * empty index at the lowest time.
 */
#include "rdap/RdapBootstrap.h"

#include <cstddef>
#include <tuple>
#include <utility>
#include <vector>

#include "rdap/RdapJson.h"
#include "rdap/RdapUrl.h"
#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

// A time in UTC: whole seconds and the fraction as exactly nine digits, so two fractions compare
// as strings in the order of their values.
struct PublicationTime {
    std::int64_t seconds;
    std::string fraction;
};

// Reads `count` ASCII digits at `at` and moves past them; nothing when any is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t& at, std::size_t count) {
    // Too few characters left fails before any is read. On a non-digit, `at` is left partway, but
    // the caller then rejects the whole text.
    if (text.size() - at < count) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t end = at + count; at < end; ++at) {
        if (!IsAsciiDigit(text[at])) {
            return std::nullopt;
        }
        value = value * 10 + (text[at] - '0');
    }
    return value;
}

bool Take(std::string_view text, std::size_t& at, char expected) {
    // Letters are asked in lower case and match either case, so "T" or "t" and "Z" or "z" are all
    // taken.
    if (at < text.size() && (text[at] == expected || text[at] == UpperAsciiChar(expected))) {
        ++at;
        return true;
    }
    return false;
}

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
std::int64_t DaysFromCivil(int year, int month, int day) {
    // January and February count as months 10 and 11 of the year before, so a leap day is the last
    // day of its year: month 1 gives dayOfYear (153*10+2)/5 = 306, and month 3 gives day - 1.
    year -= month <= 2 ? 1 : 0;
    // Eras of 400 years, 146097 days each; flooring for negative years keeps yearOfEra within
    // 0..399.
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 719468 is the day count from the start of era 0 to the epoch, so the epoch's own date
    // returns 0.
    return std::int64_t{era} * 146'097 + dayOfEra - 719'468;
}

// RFC 9224 writes the time as RFC 3339: a fraction of any length, and "Z" or an offset such as
// "+02:00". Anything else is not trusted to compare.
std::optional<PublicationTime> ParsePublication(std::string_view text) {
    std::size_t at = 0;
    const auto year = Digits(text, at, 4);
    const bool dash1 = Take(text, at, '-');
    const auto month = Digits(text, at, 2);
    const bool dash2 = Take(text, at, '-');
    const auto day = Digits(text, at, 2);
    const bool t = Take(text, at, 't');
    const auto hour = Digits(text, at, 2);
    const bool colon1 = Take(text, at, ':');
    const auto minute = Digits(text, at, 2);
    const bool colon2 = Take(text, at, ':');
    const auto second = Digits(text, at, 2);
    // All six fields and their four separators must be present before any range is checked; a
    // second of 60 allows a leap second.
    if (!year || !month || !day || !hour || !minute || !second || !dash1 || !dash2 || !t ||
        !colon1 || !colon2 || *month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 ||
        *minute > 59 || *second > 60) {
        return std::nullopt;
    }
    std::string fraction;
    if (Take(text, at, '.')) {
        while (at < text.size() && IsAsciiDigit(text[at])) {
            fraction += text[at++];
        }
        // A dot needs at least one digit after it.
        if (fraction.empty()) {
            return std::nullopt;
        }
    }
    // Padded with zeros, or cut, to nine digits: ".5" and ".500" both become "500000000".
    fraction.resize(9, '0');
    int offsetMinutes = 0;
    if (!Take(text, at, 'z')) {
        const bool ahead = Take(text, at, '+');
        if (!ahead && !Take(text, at, '-')) {
            return std::nullopt;
        }
        const auto offsetHour = Digits(text, at, 2);
        const bool colon = Take(text, at, ':');
        const auto offsetMinute = Digits(text, at, 2);
        if (!offsetHour || !colon || !offsetMinute || *offsetHour > 23 || *offsetMinute > 59) {
            return std::nullopt;
        }
        // An offset ahead of UTC is subtracted below: 12:00:00+02:00 gives 10:00:00 UTC, and
        // 12:00:00-02:00 gives 14:00:00.
        offsetMinutes = (ahead ? 1 : -1) * (*offsetHour * 60 + *offsetMinute);
    }
    // Anything left after the zone, even a space, rejects the time.
    if (at != text.size()) {
        return std::nullopt;
    }
    const std::int64_t local = DaysFromCivil(*year, *month, *day) * 86'400 +
                               std::int64_t{*hour} * 3'600 + std::int64_t{*minute} * 60 + *second;
    return PublicationTime{local - std::int64_t{offsetMinutes} * 60, fraction};
}

}  // namespace

std::optional<RdapBootstrap> RdapBootstrap::Parse(std::string_view json,
                                                  BootstrapIndexMaker makeIndex) {
    const RdapJsonResult parsed = ParseRdapJson(json);
    if (!parsed.problem.empty()) {
        return std::nullopt;
    }
    const nlohmann::json& root = parsed.value;
    const auto publication = root.find("publication");
    const auto services = root.find("services");
    // The root must have a string publication and an array of services.
    if (publication == root.end() || !publication->is_string() || services == root.end() ||
        !services->is_array()) {
        return std::nullopt;
    }
    RdapBootstrap bootstrap;
    bootstrap.publication_ = publication->get<std::string>();
    const auto time = ParsePublication(bootstrap.publication_);
    if (!time) {
        return std::nullopt;
    }
    bootstrap.publicationSeconds_ = time->seconds;
    bootstrap.publicationFraction_ = time->fraction;
    // Made before any service is read, so every bootstrap returned has an index, which Find
    // dereferences.
    bootstrap.index_ = makeIndex();
    for (const auto& service : *services) {
        // Each service is [keys, urls]; other shapes are skipped, and members past the second are
        // ignored.
        if (!service.is_array() || service.size() < 2 || !service[0].is_array() ||
            !service[1].is_array()) {
            continue;
        }
        std::vector<std::string> listed;
        for (const auto& url : service[1]) {
            if (url.is_string()) {
                listed.push_back(url.get<std::string>());
            }
        }
        // URLs that are not strings are dropped first; a service left with no URL after
        // RdapServiceUrls is skipped.
        const std::vector<std::string> urls = RdapServiceUrls(listed);
        if (urls.empty()) {
            continue;
        }
        for (const auto& key : service[0]) {
            if (key.is_string()) {
                // Keys that are not strings are skipped; the index decides which keys it takes and
                // which service keeps a key named twice.
                bootstrap.index_->Add(key.get<std::string>(), urls);
            }
        }
    }
    // A file with no usable key counts as no file at all.
    if (bootstrap.index_->Empty()) {
        return std::nullopt;
    }
    return bootstrap;
}

RdapBootstrap RdapBootstrap::BuiltIn(std::string_view json, BootstrapIndexMaker makeIndex) {
    auto builtIn = Parse(json, makeIndex);
    if (builtIn) {
        return std::move(*builtIn);
    }
    RdapBootstrap none;
    // The fallback keeps the lowest seconds and an empty publication, so any parsed file is newer
    // and every Find answers zero closeness.
    none.index_ = makeIndex();
    return none;
}

bool RdapBootstrap::NewerThan(const RdapBootstrap& other) const {
    // Seconds first, then the nine-digit fractions as strings. Equal times are not newer, so a
    // current file with the same time as the built-in copy is not used.
    return std::tie(publicationSeconds_, publicationFraction_) >
           std::tie(other.publicationSeconds_, other.publicationFraction_);
}

}  // namespace quenbrook
