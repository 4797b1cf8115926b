/*
 * Wires one loopback registry server with a registry route and a registrar route for domains. The
 * registry route records each name asked under a lock, may park its handler thread on the server's
 * hold, and otherwise answers from the table filled by Registry or a default domain object. The
 * registrar route answers only names given to Registrar. Both tables must be filled before Start,
 * since handlers read them unlocked from server threads.
 */
#include "LoopbackDomainWorld.h"

#include <utility>

namespace quenbrook::test {

namespace {

constexpr const char* kRdap = "application/rdap+json";

}  // namespace

LoopbackDomainWorld::LoopbackDomainWorld(const std::string& tld) : registry_(tld) {
    auto& routes = registry_.Server().Routes();
    // The capture after /rdap/domain/ is used as given, with no decoding, both for the log and as
    // the table key.
    routes.Get(R"(/rdap/domain/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        const std::string name = req.matches[1];
        {
            // Handlers run on the server's threads while Asked reads from the test's thread, so
            // the log is guarded.
            const std::lock_guard lock(mutex_);
            asked_.push_back(name);
        }
        // An empty holdOn_ holds nothing; a held handler returns after Release without setting a
        // body.
        if (!holdOn_.empty() && name == holdOn_) {
            registry_.Server().Hold();
            return;
        }
        const auto found = registryAnswers_.find(name);
        // With no stored answer, a name such as "a.test" gets
        // {"objectClassName":"domain","ldhName":"a.test"}.
        res.set_content(found != registryAnswers_.end()
                            ? found->second
                            : R"({"objectClassName":"domain","ldhName":")" + name + R"("})",
                        kRdap);
    });
    routes.Get(R"(/registrar/domain/(.+))",
               [this](const httplib::Request& req, httplib::Response& res) {
                   const auto found = registrarAnswers_.find(req.matches[1]);
                   if (found == registrarAnswers_.end()) {
                       res.status = 404;
                       return;
                   }
                   res.set_content(found->second, kRdap);
               });
}

// A second call for the same name replaces the first body.
void LoopbackDomainWorld::Registry(const std::string& name, std::string body) {
    registryAnswers_[name] = std::move(body);
}

void LoopbackDomainWorld::Registrar(const std::string& name, std::string body) {
    registrarAnswers_[name] = std::move(body);
}

std::string LoopbackDomainWorld::RegistryUrl(const std::string& name) const {
    return Server().Origin() + "/rdap/domain/" + name;
}

std::string LoopbackDomainWorld::RegistrarUrl(const std::string& name) const {
    return Server().Origin() + "/registrar/domain/" + name;
}

// Returns a copy, so the caller can read it while the server keeps recording.
std::vector<std::string> LoopbackDomainWorld::Asked() const {
    const std::lock_guard lock(mutex_);
    return asked_;
}

}  // namespace quenbrook::test
