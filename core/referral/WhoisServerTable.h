#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quenbrook {

// A port-43 server and, where it wants one, its own query form.
struct WhoisServerEntry {
    std::string host;
    // The line sent for a domain with `%s` standing for it, without the closing CR LF; empty
    // when the server takes the bare domain.
    std::string queryForm;

    std::string QueryFor(std::string_view domain) const;
};

// A table of zones (a TLD or a zone below one) and the WHOIS server that answers for each, as
// built into the program: IANA's TLD-to-server map, and the servers and query forms that
// registries publish beside it.
class WhoisServerTable {
public:
    // A JSON object whose values are a host or {"host": ..., "query": ...}. Entries whose host
    // is empty or not a plain host name, or whose form is not one line holding `%s` once and
    // ending in CR LF, are skipped; nothing when the text is not such an object at all.
    static std::optional<WhoisServerTable> Parse(std::string_view json);
    // IANA's map as built in (core/data/iana-whois.json), parsed once.
    static const WhoisServerTable& BuiltInIana();
    // The registries' own servers and forms as built in (core/data/whois-extra.json).
    static const WhoisServerTable& BuiltInExtra();

    struct Match {
        std::string_view zone;
        const WhoisServerEntry* entry = nullptr;
    };
    // The entry of the longest zone that ends the name (lower case, no trailing dot).
    std::optional<Match> LongestMatch(std::string_view name) const;

    std::size_t Size() const { return entries_.size(); }

private:
    WhoisServerTable() = default;

    std::unordered_map<std::string, WhoisServerEntry> entries_;
};

}  // namespace quenbrook
