#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <tuple>
#include <vector>

#include "LoopbackRdapRegistry.h"
#include "LoopbackWhoisServer.h"
#include "rdap/RdapBootstrap.h"
#include "rdap/RdapBuiltInBootstrap.h"
#include "rdap/RdapBuiltInExtraServers.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapError.h"
#include "rdap/RdapExtraServers.h"

namespace quenbrook {
namespace {

// The tables as they are built in: IANA's file for what it lists, the extra table for the
// registries it leaves out, and the zone that ends the name with the most labels wins.
TEST(RdapExtraServersTest, TheBuiltInTablesSendEachNameToItsRegistry) {
    const RdapBootstrap iana = RdapBootstrap::BuiltIn(BuiltInRdapBootstrap(), DnsLabelIndex::Make);
    const DnsLabelIndex extra = ParseRdapExtraServers(BuiltInRdapExtraServers());
    struct Case {
        const char* name;
        const char* base;  // empty: neither table serves it
    };
    for (const Case& c : {
             Case{"google.com", "https://rdap.verisign.com/com/v1/"},
             Case{"denic.de", "https://rdap.denic.de/"},
             Case{"nic.io", "https://rdap.identitydigital.services/rdap/"},
             // Both name .sn: IANA's file wins.
             Case{"a.sn", "https://rdap.nic.sn/whois43/"},
             // A second-level zone inside one of IANA's TLDs, and inside one of the extra ones.
             Case{"a.br.com", "https://rdap.centralnic.com/br.com/"},
             Case{"br.com", "https://rdap.centralnic.com/br.com/"},
             Case{"a.com.de", "https://rdap.centralnic.com/com.de/"},
             Case{"a.xbr.com", "https://rdap.verisign.com/com/v1/"},
             Case{"a.gb", ""},
         }) {
        const std::vector<std::string> bases = RdapBaseUrlsFor(c.name, iana, extra);
        EXPECT_EQ(bases.empty() ? "" : bases.front(), c.base) << c.name;
    }
}

TEST(RdapExtraServersTest, EntriesThatAreNotAZoneAndAnHttpUrlAreLeftOut) {
    const DnsLabelIndex table = ParseRdapExtraServers(
        R"({"ok":"https://ok.example/","Plain":"http://plain.example/","ftp":"ftp://f.example/",
            "number":7,"list":["https://l.example/"],"":"https://empty.example/"})");
    EXPECT_EQ(table.Find("a.ok").urls, std::vector<std::string>{"https://ok.example/"});
    EXPECT_EQ(table.Find("a.plain").urls, std::vector<std::string>{"http://plain.example/"});
    for (const char* name : {"a.ftp", "a.number", "a.list", "a"}) {
        EXPECT_TRUE(table.Find(name).urls.empty()) << name;
    }
    for (const char* text : {"", "[]", R"(["https://a.example/"])", "{"}) {
        EXPECT_TRUE(ParseRdapExtraServers(text).Empty()) << text;
    }
}

// One client against a loopback registry whose live bootstrap file lists .test, with an extra
// table that names .test as well. IANA is asked once whatever the route, and the extra table
// serves whether or not IANA's file came.
TEST(RdapExtraServersTest, TheLookupGoesToTheZoneThatFitsBest) {
    test::LoopbackRdapRegistry registry("test");
    httplib::Server& routes = registry.Server().Routes();
    std::atomic<int> bootstrapAsks{0};
    routes.set_pre_routing_handler([&](const httplib::Request& req, httplib::Response&) {
        bootstrapAsks += req.path == "/dns.json" ? 1 : 0;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    routes.Get(R"(/(rdap|extra)/domain/([\w.-]+))",
               [](const httplib::Request& req, httplib::Response& res) {
                   res.set_content(R"({"objectClassName":"domain","ldhName":")" +
                                       std::string(req.matches[2]) + R"("})",
                                   "application/rdap+json");
               });
    registry.Server().Start();
    const std::string iana = registry.Server().Origin() + "/rdap/";
    const std::string extra = registry.Server().Origin() + "/extra/";

    RdapSettings settings = registry.Settings();
    settings.extraServers =
        R"({"de":")" + extra + R"(","test":")" + extra + R"(","zone.test":")" + extra + R"("})";
    struct Case {
        const char* name;
        std::string base;  // empty: no service
    };
    const std::vector<Case> withIana = {
        {"a.de", extra},      {"a.test", iana}, {"a.zone.test", extra},
        {"zone.test", extra}, {"a.other", ""},
    };
    // IANA's file never comes, and the built-in copy lists no .test: the extra table has it.
    const std::vector<Case> withoutIana = {
        {"a.de", extra},
        {"a.test", extra},
        {"a.zone.test", extra},
        {"a.other", ""},
    };
    const std::string refused = "https://127.0.0.1:" + std::to_string(test::RefusedPort()) + "/";
    for (const auto& [bootstrapUrl, cases, asks] :
         {std::tuple{settings.bootstrapUrl, withIana, 1}, std::tuple{refused, withoutIana, 0}}) {
        SCOPED_TRACE(bootstrapUrl);
        bootstrapAsks = 0;
        settings.bootstrapUrl = bootstrapUrl;
        RdapClient client(settings);
        for (const Case& c : cases) {
            try {
                const RdapAnswer answer = client.QueryRdap(c.name);
                EXPECT_EQ(answer.registry.url, c.base + "domain/" + c.name);
                EXPECT_EQ(answer.registry.document.value("ldhName", ""), c.name);
            } catch (const RdapError& error) {
                EXPECT_EQ(c.base, "") << c.name << ": " << error.what();
                EXPECT_EQ(error.Kind(), RdapFailure::NoService) << c.name;
            }
        }
        EXPECT_EQ(bootstrapAsks, asks);
    }
}

}  // namespace
}  // namespace quenbrook
