/*
 * Reads the built-in WHOIS tables from JSON into maps from a lower-cased zone to a vetted server
 * entry, and finds the entry for a name. Parse passes each value through EntryOf. EntryOf keeps a
 * host only if ReferralHost accepts it, and a query form only if QueryForm does. LongestMatch then
 * walks the name's suffixes against that map.
 */
#include "referral/WhoisServerTable.h"

#include <nlohmann/json.hpp>

#include "referral/ReferralHost.h"
#include "referral/WhoisBuiltInTables.h"
#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

constexpr std::string_view kDomainMark = "%s";
constexpr std::string_view kLineEnd = "\r\n";

// The form less its CR LF, or nothing when it could send anything but one line with the
// domain in it once.
std::optional<std::string> QueryForm(const std::string& form) {
    if (!form.ends_with(kLineEnd)) {
        return std::nullopt;
    }
    std::string line = form.substr(0, form.size() - kLineEnd.size());
    const std::size_t mark = line.find(kDomainMark);
    if (mark == std::string::npos ||
        line.find('%', mark + kDomainMark.size()) != std::string::npos || line.find('%') != mark) {
        return std::nullopt;
    }
    // A CR or LF left inside the line, or any other control byte, could make the form send more
    // than one line.
    for (const char c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            return std::nullopt;
        }
    }
    return line;
}

std::optional<WhoisServerEntry> EntryOf(const nlohmann::json& value) {
    WhoisServerEntry entry;
    if (value.is_string()) {
        entry.host = value.get<std::string>();
    } else if (value.is_object() && value.contains("host") && value["host"].is_string()) {
        entry.host = value["host"].get<std::string>();
        if (value.contains("query")) {
            if (!value["query"].is_string()) {
                return std::nullopt;
            }
            std::optional<std::string> form = QueryForm(value["query"].get<std::string>());
            if (!form) {
                return std::nullopt;
            }
            entry.queryForm = std::move(*form);
        }
    } else {
        return std::nullopt;
    }
    // ReferralHost hands back the host lower-cased, so the host comparison in WhoisStep's Ask sees
    // one spelling.
    std::optional<std::string> host = ReferralHost(entry.host);
    if (!host) {
        return std::nullopt;
    }
    entry.host = std::move(*host);
    return entry;
}

}  // namespace

std::string WhoisServerEntry::QueryFor(std::string_view domain) const {
    if (queryForm.empty()) {
        return std::string(domain);
    }
    std::string query = queryForm;
    // For a form that came through QueryForm the mark is present exactly once, so find does not
    // return npos here.
    query.replace(query.find(kDomainMark), kDomainMark.size(), domain);
    return query;
}

std::optional<WhoisServerTable> WhoisServerTable::Parse(std::string_view json) {
    // Passing false turns off exceptions: malformed text yields a discarded value, which is not an
    // object, so Parse returns nothing.
    const nlohmann::json parsed = nlohmann::json::parse(json, nullptr, false);
    if (!parsed.is_object()) {
        return std::nullopt;
    }
    WhoisServerTable table;
    for (const auto& [zone, value] : parsed.items()) {
        std::optional<WhoisServerEntry> entry = EntryOf(value);
        // A refused entry or an empty zone is skipped instead of failing the whole table. For
        // zones that differ only in case, emplace keeps the first one inserted.
        if (entry && !zone.empty()) {
            table.entries_.emplace(AsciiLower(zone), std::move(*entry));
        }
    }
    return table;
}

const WhoisServerTable& WhoisServerTable::BuiltInIana() {
    // value() throws if the built-in text is not a JSON object; the function-local static parses
    // it only once, on first use.
    static const WhoisServerTable table = Parse(BuiltInIanaWhoisMap()).value();
    return table;
}

const WhoisServerTable& WhoisServerTable::BuiltInExtra() {
    static const WhoisServerTable table = Parse(BuiltInWhoisExtraTable()).value();
    return table;
}

std::optional<WhoisServerTable::Match> WhoisServerTable::LongestMatch(std::string_view name) const {
    // From the whole name down to its last label: the first zone found is the longest.
    std::size_t at = 0;
    for (;;) {
        const std::string_view zone = name.substr(at);
        const auto found = entries_.find(std::string(zone));
        if (found != entries_.end()) {
            return Match{zone, &found->second};
        }
        // For "a.br.com" the loop tries "a.br.com", then "br.com", then "com". An empty suffix
        // never matches, because Parse skips empty zones.
        const std::size_t dot = name.find('.', at);
        if (dot == std::string_view::npos) {
            return std::nullopt;
        }
        at = dot + 1;
    }
}

}  // namespace quenbrook
