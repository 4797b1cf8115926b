#include "LoopbackHosts.h"

#include <memory>
#include <utility>

#include "whois/WhoisError.h"

namespace quenbrook::test {

LoopbackHosts::LoopbackHosts(std::set<std::string, std::less<>> hosts) : hosts_(std::move(hosts)) {}

std::string LoopbackHosts::AddressOf(const std::string& host) const {
    // Lookup is by exact name; any other spelling is treated as unknown.
    if (!hosts_.contains(host)) {
        throw WhoisError(WhoisFailure::Resolve, "not one of the test's hosts");
    }
    return "127.0.0.1";
}

void LoopbackHosts::AddTo(RegistryWhoisSettings& settings,
                          std::initializer_list<std::string> hosts) {
    std::set<std::string, std::less<>> all(hosts);
    // A resolver of another type, or none, yields null here, and its names are not carried over.
    if (const auto* given = dynamic_cast<const LoopbackHosts*>(settings.resolver.get())) {
        all.insert(given->hosts_.begin(), given->hosts_.end());
    }
    // A new object replaces the old one rather than changing it, so other holders of the old
    // resolver are unaffected.
    settings.resolver = std::make_shared<const LoopbackHosts>(std::move(all));
}

}  // namespace quenbrook::test
