#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quenbrook {

// What a bootstrap table says about one key asked.
struct BootstrapMatch {
    // How closely the table's key fits the one asked: the matched zone's labels for a name (a
    // prefix's bits, for an address). Zero when no key serves it; of two tables that both
    // serve it, the closer fit is the one that knows it.
    std::size_t closeness = 0;
    std::vector<std::string> urls;  // https ones first
};

// How one of IANA's bootstrap registries (RFC 9224) matches a key asked against the keys of its
// services. Each registry has its own way: names by the longest label suffix (DnsLabelIndex);
// IP addresses would go by the longest prefix and AS numbers by range, each its own index
// behind this face, with the file's parsing, its age and its refresh shared.
class BootstrapIndex {
public:
    virtual ~BootstrapIndex() = default;

    // One service's key as the file writes it; a key that is not of this registry's form is
    // left out. The first service to name a key keeps it.
    virtual void Add(std::string_view key, const std::vector<std::string>& urls) = 0;
    virtual bool Empty() const = 0;
    virtual BootstrapMatch Find(std::string_view asked) const = 0;
};

using BootstrapIndexMaker = std::unique_ptr<BootstrapIndex> (*)();

}  // namespace quenbrook
