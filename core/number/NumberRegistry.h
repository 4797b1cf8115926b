#pragma once

#include <string>
#include <vector>

namespace quenbrook {

// One regional registry as a number lookup meets it: the RDAP bases IANA's files name for its
// space, and its WHOIS server with the form that server expects a query in.
struct NumberRegistry {
    std::vector<std::string> rdapBases;
    std::string whoisHost;
    std::string networkQueryPrefix;  // before the address or block
    std::string asQueryPrefix;       // before the AS number's digits
};

// The five regional registries, from their RDAP bases as IANA's number bootstrap files list
// them and the WHOIS hosts each registry publishes.
std::vector<NumberRegistry> BuiltInNumberRegistries();

// The registry that `base` (one of a bootstrap service's URLs) belongs to, compared without
// regard to case or a final "/"; null when none of `registries` lists it.
const NumberRegistry* RegistryOfBase(const std::vector<NumberRegistry>& registries,
                                     const std::string& base);

}  // namespace quenbrook
