#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "LoopbackWhoisServer.h"
#include "RdapWorld.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapError.h"
#include "rdap/RdapProxy.h"

namespace quenbrook {
namespace {

using namespace std::chrono_literals;

// Every variable libcurl reads for an https proxy; all are cleared for the test, so that the
// machine's own settings play no part, and put back as they were afterwards.
const char* const kProxyVariables[] = {"https_proxy", "HTTPS_PROXY", "http_proxy", "HTTP_PROXY",
                                       "all_proxy",   "ALL_PROXY",   "no_proxy",   "NO_PROXY"};

class ScopedProxyEnvironment {
public:
    explicit ScopedProxyEnvironment(const std::map<std::string, std::string>& values) {
        for (const char* name : kProxyVariables) {
            const char* value = std::getenv(name);
            saved_[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
            ::unsetenv(name);
        }
        for (const auto& [name, value] : values) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
    ~ScopedProxyEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }
    ScopedProxyEnvironment(const ScopedProxyEnvironment&) = delete;
    ScopedProxyEnvironment& operator=(const ScopedProxyEnvironment&) = delete;

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

struct ProxyCase {
    const char* name;
    // "PROXY" in a value stands for the proxy's URL, "REFUSING" for one where nothing listens.
    std::map<std::string, std::string> variables;
    bool throughProxy;
};

std::string FirstLine(const std::string& request) {
    return request.substr(0, request.find("\r\n"));
}

// The proxy is a listener that notes the request it gets and refuses the tunnel, so a lookup
// that went through it fails and one that went around it succeeds.
TEST(RdapProxyTest, TheProxyVariablesAreHonouredAsLibcurlReadsThem) {
    test::RdapWorld world;
    const std::string bootstrapUrl = world.Settings().bootstrapUrl;
    const std::string hostAndPort = bootstrapUrl.substr(
        std::string("https://").size(),
        bootstrapUrl.find('/', std::string("https://").size()) - std::string("https://").size());
    const std::vector<ProxyCase> cases = {
        {"https_proxy", {{"https_proxy", "PROXY"}}, true},
        {"HTTPS_PROXY", {{"HTTPS_PROXY", "PROXY"}}, true},
        {"no_proxy naming another host",
         {{"https_proxy", "PROXY"}, {"no_proxy", "other.test"}},
         true},
        {"no_proxy naming the host", {{"https_proxy", "PROXY"}, {"no_proxy", "127.0.0.1"}}, false},
        {"NO_PROXY of every host", {{"https_proxy", "PROXY"}, {"NO_PROXY", "*"}}, false},
        {"no_proxy of the loopback network",
         {{"https_proxy", "PROXY"}, {"no_proxy", "localhost,127.0.0.0/8"}},
         false},
        {"no proxy at all", {}, false},
        {"a proxy where nothing listens", {{"https_proxy", "REFUSING"}}, true},
    };
    for (const ProxyCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::LoopbackWhoisServer proxy(
            test::Behaviour::Answer("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n"));
        std::map<std::string, std::string> variables = c.variables;
        std::string proxyAddress;
        bool refusing = false;
        for (auto& [name, value] : variables) {
            if (value == "PROXY" || value == "REFUSING") {
                refusing = value == "REFUSING";
                proxyAddress =
                    "127.0.0.1:" + std::to_string(refusing ? test::RefusedPort() : proxy.Port());
                value = "http://user:secret@" + proxyAddress;
            }
        }
        const ScopedProxyEnvironment environment(variables);
        RdapClient client(world.Settings());
        if (c.throughProxy) {
            // The bootstrap file is not had through the proxy, so the built-in one serves, which
            // has no .test: a .com name takes the lookup on to the proxy a second time, and only
            // the proxy would ever resolve the registry's name.
            try {
                client.QueryRdap("example.com");
                ADD_FAILURE() << "the lookup went around the proxy";
            } catch (const RdapError& error) {
                // The proxy is where the user has to look; its password stays unsaid.
                const std::string what = error.what();
                EXPECT_NE(what.find("proxy " + proxyAddress), std::string::npos) << what;
                EXPECT_EQ(what.find("secret"), std::string::npos) << what;
                EXPECT_EQ(error.Kind(), RdapFailure::Connect) << what;
            }
            if (refusing) {
                continue;
            }
            ASSERT_TRUE(proxy.WaitForQueries(1, 5s));
            // The first request of a lookup is the live bootstrap file's, on the RDAP server.
            EXPECT_EQ(FirstLine(proxy.ReceivedQueries().front()),
                      "CONNECT " + hostAndPort + " HTTP/1.1");
        } else {
            EXPECT_EQ(client.QueryRdap("normal.test").registry.url,
                      world.RegistryUrl("normal.test"));
            EXPECT_EQ(proxy.Accepted(), 0U);
        }
    }
}

// A failure's message names the proxy libcurl went through: the same rules, read for the message.
TEST(RdapProxyTest, TheProxyNamedInAFailureIsTheOneLibcurlTakes) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> variables;
        const char* url;
        const char* proxy;  // as the message shows it; empty: direct
    };
    const std::string proxy = "http://user:secret@proxy.test:3128";
    const std::vector<Case> cases = {
        {"https_proxy, without its password",
         {{"https_proxy", proxy}},
         "https://r.test/",
         "proxy.test:3128"},
        {"upper case for https", {{"HTTPS_PROXY", "proxy.test"}}, "https://r.test/", "proxy.test"},
        {"never HTTP_PROXY", {{"HTTP_PROXY", "proxy.test"}}, "http://r.test/", ""},
        {"http_proxy for http", {{"http_proxy", "proxy.test"}}, "http://r.test/", "proxy.test"},
        {"all_proxy as the last resort",
         {{"ALL_PROXY", "all.test"}},
         "https://r.test/",
         "all.test"},
        {"no_proxy of every host",
         {{"all_proxy", "all.test"}, {"no_proxy", "*"}},
         "https://r.test/",
         ""},
        {"no_proxy of a parent domain",
         {{"all_proxy", "all.test"}, {"no_proxy", "other.test, .Example.ORG"}},
         "https://rdap.example.org/",
         ""},
        {"no_proxy of a name that only ends alike",
         {{"all_proxy", "all.test"}, {"NO_PROXY", "example.org"}},
         "https://notexample.org/",
         "all.test"},
        {"no_proxy of a network",
         {{"all_proxy", "all.test"}, {"no_proxy", "127.0.0.0/8"}},
         "https://127.1.2.3:8443/",
         ""},
        {"no_proxy of another network",
         {{"all_proxy", "all.test"}, {"no_proxy", "10.0.0.0/8"}},
         "https://127.1.2.3/",
         "all.test"},
        {"no_proxy of an IPv6 address",
         {{"all_proxy", "all.test"}, {"no_proxy", "::1"}},
         "https://[::1]/",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScopedProxyEnvironment environment(c.variables);
        EXPECT_EQ(EnvironmentProxyFor(c.url), c.proxy);
    }
}

}  // namespace
}  // namespace quenbrook
