#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "rdap/BootstrapIndex.h"
#include "rdap/DnsLabelIndex.h"

namespace quenbrook {

// One of IANA's bootstrap files (RFC 9224): its publication time and which base URLs serve a
// key, matched the way the index made for it matches (names by label suffix by default).
class RdapBootstrap {
public:
    // Nothing when the text is not a bootstrap file with a valid publication time and at least
    // one usable service; entries that are not usable are skipped.
    static std::optional<RdapBootstrap> Parse(std::string_view json,
                                              BootstrapIndexMaker makeIndex = DnsLabelIndex::Make);
    // A copy built into the program. The tests check each; were one ever broken, it would serve
    // no key and be older than any other.
    static RdapBootstrap BuiltIn(std::string_view json, BootstrapIndexMaker makeIndex);

    const std::string& Publication() const { return publication_; }
    bool NewerThan(const RdapBootstrap& other) const;

    BootstrapMatch Find(std::string_view key) const { return index_->Find(key); }

private:
    RdapBootstrap() = default;

    std::string publication_;
    // The publication time in UTC: whole seconds since 1970 and the fraction's nine digits, so
    // that comparing them compares times whatever offset each file was written with.
    std::int64_t publicationSeconds_ = std::numeric_limits<std::int64_t>::min();
    std::string publicationFraction_;
    std::unique_ptr<BootstrapIndex> index_;
};

}  // namespace quenbrook
