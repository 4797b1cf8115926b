#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace quenbrook {

// IANA's list of RDAP servers by TLD (RFC 9224): which base URLs serve a domain name.
class RdapBootstrap {
public:
    // Nothing when the text is not a bootstrap file with a valid publication time and at least
    // one usable service; entries that are not usable are skipped.
    static std::optional<RdapBootstrap> Parse(std::string_view json);
    // The copy built into the program, parsed once.
    static const RdapBootstrap& BuiltIn();

    const std::string& Publication() const { return publication_; }
    bool NewerThan(const RdapBootstrap& other) const;

    // The base URLs of the service whose label sequence is the longest that ends the name
    // (lower case A-labels, no trailing dot), https ones first; empty when no service serves it.
    std::vector<std::string> BaseUrlsFor(std::string_view name) const;

private:
    RdapBootstrap() = default;

    std::string publication_;
    // The publication time in UTC: whole seconds since 1970 and the fraction's nine digits, so
    // that comparing them compares times whatever offset each file was written with.
    std::int64_t publicationSeconds_ = std::numeric_limits<std::int64_t>::min();
    std::string publicationFraction_;
    std::unordered_map<std::string, std::vector<std::string>> services_;
};

}  // namespace quenbrook
