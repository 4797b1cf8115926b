#include "LoopbackRdapRegistry.h"

#include <fstream>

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
    return settings;
}

}  // namespace quenbrook::test
