#include "LoopbackRdapRegistry.h"

#include <fstream>
#include <string>

#include "rdap/RdapUrl.h"

namespace quenbrook::test {

LoopbackRdapRegistry::LoopbackRdapRegistry(const std::string& tld) {
    std::ofstream(dir_.File("ca.pem")) << certificates_.CaPem();
    server_.Routes().Get("/dns.json", [this, tld](const httplib::Request&, httplib::Response& res) {
        // Newer than the built-in copy, so that the client takes it.
        res.set_content(R"({"publication":"2030-01-01T00:00:00Z","services":[[[")" + tld +
                            R"("],[")" + server_.Origin() + R"(/rdap/"]]]})",
                        "application/json");
    });
}

RdapSettings LoopbackRdapRegistry::Settings() const {
    RdapSettings settings;
    settings.bootstrapUrl = server_.Origin() + "/dns.json";
    settings.caFile = dir_.File("ca.pem");
    // Its answers may send a lookup back to it, as a registry's redirects to itself do.
    settings.permittedHops = {"127.0.0.1:" + std::to_string(UrlPort(server_.Origin()))};
    return settings;
}

}  // namespace quenbrook::test
