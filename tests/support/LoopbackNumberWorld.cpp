/*
 * Builds a loopback world of number registries: an HTTPS server serving three bootstrap files and
 * registry routes, a plain HTTP server with one registry route, and a WHOIS server. Bootstrap
 * handlers log each request and splice this server's origin into their service lists; registry
 * handlers log path and Accept header, may hold, then answer from the Answer table with content, a
 * 302 or a 404. The settings methods point a client at these servers, with every registry WHOIS
 * host dialled on loopback at the WHOIS server's port. Answers and the hold target must be set
 * before Start, as handlers read them unlocked.
 */
#include "LoopbackNumberWorld.h"

#include "LoopbackHosts.h"

#include <fstream>
#include <utility>

#include "LoopbackSettings.h"
#include "rdap/RdapUrl.h"

namespace quenbrook::test {

LoopbackNumberWorld::LoopbackNumberWorld() {
    // The CA is written to a file so that Rdap() can name it as the client's only trusted CA.
    std::ofstream(dir_.File("ca.pem")) << certificates_.CaPem();
    auto& routes = server_.Routes();
    // Each bootstrap route gets its own copy of the service list, rewritten on every request.
    const auto bootstrap = [this](std::string services) {
        return [this, services](const httplib::Request& req, httplib::Response& res) {
            Note(req, false);
            Hold("bootstrap");
            std::string text = services;
            for (std::size_t at; (at = text.find("@/")) != std::string::npos;) {
                text.replace(at, 1, server_.Origin());
            }
            res.set_content(R"({"version":"1.0","publication":"2030-01-01T00:00:00Z",)"
                            R"("services":)" +
                                text + "}",
                            "application/json");
        };
    };
    routes.Get("/ipv4.json", bootstrap(R"([[["23.0.0.0/8"],["@/arin/"]],)"
                                       R"([["193.0.0.0/8"],["@/ripe/"]],)"
                                       R"([["45.0.0.0/8"],[")" +
                                       plain_.Origin() +
                                       R"(/plain/"]],)"
                                       R"([["46.0.0.0/8"],["https://127.0.0.1:)" +
                                       std::to_string(refused_) + R"(/plain/",")" +
                                       plain_.Origin() + R"(/plain/"]]])"));
    routes.Get("/ipv6.json", bootstrap(R"([[["2400::/12"],["@/apnic/"]]])"));
    const std::string refused = "https://127.0.0.1:" + std::to_string(refused_) + "/lacnic/";
    routes.Get("/asn.json", bootstrap(R"([[["27648-28671"],["@/lacnic/"]],)"
                                      R"([[ "36864-37887"],["@/afrinic/"]],)"
                                      R"([["1-1876"],["@/arin/"]],)"
                                      R"([["64000-64100"],[")" +
                                      refused + R"("]]])"));
    const auto registry = [this](const httplib::Request& req, httplib::Response& res) {
        Note(req, true);
        Hold(req.path);
        const auto found = answers_.find(req.path);
        if (found == answers_.end()) {
            res.status = 404;
            return;
        }
        if (found->second.rfind("redirect ", 0) == 0) {
            res.status = 302;
            const std::string to = found->second.substr(9);
            res.set_header("Location", to.rfind("http", 0) == 0 ? to : server_.Origin() + to);
            return;
        }
        res.set_content(found->second, "application/rdap+json");
    };
    routes.Get(R"(/(\w+)/(ip|autnum)/(.*))", registry);
    plain_.Routes().Get(R"(/plain/ip/(.*))", registry);
}

void LoopbackNumberWorld::Answer(const std::string& path, std::string body) {
    answers_[path] = std::move(body);
}

// Both servers must be started for the plain registry to answer.
void LoopbackNumberWorld::Start() {
    server_.Start();
    plain_.Start();
}

std::vector<LoopbackNumberWorld::Request> LoopbackNumberWorld::TakeSeen() {
    const std::lock_guard lock(mutex_);
    // Empties the list while returning it, so each call sees only requests since the previous one.
    return std::exchange(seen_, {});
}

std::vector<std::string> LoopbackNumberWorld::Asked() const {
    const std::lock_guard lock(mutex_);
    return asked_;
}

RdapSettings LoopbackNumberWorld::Rdap() const {
    RdapSettings settings;
    settings.caFile = dir_.File("ca.pem");
    // The registries' redirects to one another stay on this one server.
    settings.permittedHops = {"127.0.0.1:" + std::to_string(UrlPort(Origin()))};
    return settings;
}

NumberSettings LoopbackNumberWorld::Numbers() const {
    NumberSettings settings;
    settings.ipv4BootstrapUrl = Origin() + "/ipv4.json";
    settings.ipv6BootstrapUrl = Origin() + "/ipv6.json";
    settings.asnBootstrapUrl = Origin() + "/asn.json";
    // The LACNIC entry lists the refused base before the real one, matching how its bootstrap
    // entry is refused.
    settings.registries = {
        {{Origin() + "/arin/"}, "whois.arin.net", "n + ", "a + "},
        {{Origin() + "/ripe/"}, "whois.ripe.net", "", "AS"},
        {{Origin() + "/apnic/"}, "whois.apnic.net", "", "AS"},
        {{Origin() + "/afrinic/"}, "whois.afrinic.net", "", "AS"},
        {{"https://127.0.0.1:" + std::to_string(refused_) + "/lacnic/", Origin() + "/lacnic/"},
         "whois.lacnic.net",
         "",
         "AS"},
    };
    // Every registry WHOIS host is dialled at this one port, and AddTo resolves each of those
    // names to loopback.
    settings.whois.registryHop.port = whois_.Port();
    LoopbackHosts::AddTo(settings.whois, {"whois.arin.net", "whois.ripe.net", "whois.apnic.net",
                                          "whois.afrinic.net", "whois.lacnic.net"});
    return settings;
}

LookupSettings LoopbackNumberWorld::Lookup() const {
    return {SettingsForPort(whois_.Port()), Rdap(), RegistryWhoisNowhere(), Numbers()};
}

// Every request lands in asked_, but only registry requests, with their Accept header, land in
// seen_.
void LoopbackNumberWorld::Note(const httplib::Request& req, bool registry) {
    const std::lock_guard lock(mutex_);
    asked_.push_back(req.path);
    if (registry) {
        seen_.push_back({req.path, req.get_header_value("Accept")});
    }
}

// An empty holdOn_ matches nothing; bootstrap handlers pass "bootstrap", registry handlers the
// request path.
void LoopbackNumberWorld::Hold(const std::string& what) {
    if (!holdOn_.empty() && what == holdOn_) {
        server_.Hold();
    }
}

}  // namespace quenbrook::test
