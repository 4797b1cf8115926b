#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "LoopbackRdapRegistry.h"
#include "LoopbackRdapServer.h"
#include "rdap/RdapSettings.h"

namespace quenbrook::test {

// One TLD's domains over RDAP on loopback HTTPS: the registry's live bootstrap file, its
// answers under /rdap/domain/ and a registrar's under /registrar/domain/, on one server. A
// name the registry was given no answer for gets a domain object of that name; a registrar's,
// a 404. Every name asked of the registry is written down.
class LoopbackDomainWorld {
public:
    explicit LoopbackDomainWorld(const std::string& tld);

    // Before Start: what `name` answers with at the registry, and at the registrar.
    void Registry(const std::string& name, std::string body);
    void Registrar(const std::string& name, std::string body);
    // Before Start: the registry's requests for `name` wait until Release.
    void HoldOn(std::string name) { holdOn_ = std::move(name); }
    void Start() { registry_.Server().Start(); }

    LoopbackRdapServer& Server() { return registry_.Server(); }
    const LoopbackRdapServer& Server() const { return registry_.Server(); }
    std::size_t Held() const { return registry_.Server().Held(); }
    RdapSettings Settings() const { return registry_.Settings(); }
    std::string RegistryUrl(const std::string& name) const;
    std::string RegistrarUrl(const std::string& name) const;
    // The names asked of the registry, in the order they came.
    std::vector<std::string> Asked() const;

private:
    // What the handlers touch is declared before the server, so that it outlives the server's
    // threads.
    std::map<std::string, std::string> registryAnswers_;
    std::map<std::string, std::string> registrarAnswers_;
    std::string holdOn_;
    mutable std::mutex mutex_;
    std::vector<std::string> asked_;
    LoopbackRdapRegistry registry_;
};

}  // namespace quenbrook::test
