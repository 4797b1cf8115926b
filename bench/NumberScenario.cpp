#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "BareRdapGet.h"
#include "LoopbackRdapRegistry.h"
#include "Measurement.h"
#include "PaddedAnswer.h"
#include "Report.h"
#include "Scenarios.h"
#include "lookup/StopFlag.h"
#include "number/FieldQuery.h"
#include "number/NumberSettings.h"
#include "route/NumberRoute.h"

namespace quenbrook::bench {

namespace {

using Json = nlohmann::json;

constexpr const char* kAddress = "23.1.2.3";
constexpr std::size_t kSmallAnswer = 2048;

// An ip network padded with a remark to exactly `size` bytes.
std::string NetworkAnswer(std::size_t size) {
    Json network = {{"objectClassName", "ip network"},
                    {"handle", "NET-23-1-0-0-1"},
                    {"startAddress", "23.1.0.0"},
                    {"endAddress", "23.1.255.255"},
                    {"ipVersion", "v4"},
                    {"name", "BENCH-NET"},
                    {"type", "ALLOCATED PA"},
                    {"country", "NL"},
                    {"entities",
                     {{{"objectClassName", "entity"},
                       {"roles", {"abuse"}},
                       {"vcardArray",
                        {"vcard",
                         {{"version", Json::object(), "text", "4.0"},
                          {"email", Json::object(), "text", "abuse@bench.example"}}}}}}}};
    return PaddedAnswer(std::move(network), size);
}

// IANA's ipv4.json sending 23.0.0.0/8 to the first registry, which redirects the address to the
// second, as ARIN does for space another registry holds; one loopback HTTPS server for all.
class NumberBenchServer {
public:
    NumberBenchServer() {
        test::LoopbackRdapServer& server = registry_.Server();
        const std::string origin = server.Origin();
        firstUrl_ = origin + "/arin/ip/" + kAddress;
        answer_ = NetworkAnswer(kSmallAnswer);
        server.Routes().Get(
            "/ipv4.json", [origin](const httplib::Request&, httplib::Response& res) {
                res.set_content(
                    R"({"publication":"2030-01-01T00:00:00Z","services":[[["23.0.0.0/8"],[")" +
                        origin + R"(/arin/"]]]})",
                    "application/json");
            });
        server.Routes().Get(std::string("/arin/ip/") + kAddress,
                            [origin](const httplib::Request&, httplib::Response& res) {
                                res.status = 301;
                                res.set_header("Location", origin + "/ripe/ip/" + kAddress);
                            });
        server.Routes().Get(std::string("/ripe/ip/") + kAddress,
                            [this](const httplib::Request&, httplib::Response& res) {
                                res.set_content(answer_, "application/rdap+json");
                            });
        server.Start();
    }

    RdapSettings Rdap() const { return registry_.Settings(); }
    NumberSettings Numbers() const {
        NumberSettings settings;
        settings.ipv4BootstrapUrl = registry_.Server().Origin() + "/ipv4.json";
        return settings;
    }
    const std::string& FirstUrl() const { return firstUrl_; }

private:
    test::LoopbackRdapRegistry registry_{"bench"};
    std::string firstUrl_;
    std::string answer_;
};

}  // namespace

void RunNumber(Report& report) {
    const NumberBenchServer server;
    // One route for every repetition: its first lookup, a warm-up, asks the live ipv4.json, and
    // the measured lookups then make the two GETs only, as the reference does.
    NumberRoute route(server.Rdap(), server.Numbers());
    const FieldQuery query = ReadField(kAddress);
    const StopFlag stop;
    const std::string caFile = server.Rdap().caFile;
    PairedSamples samples = Interleave(
        200, 20,
        [&] {
            Outcome outcome;
            const double ms = TimeMilliseconds([&] { outcome = route.Ask(query, stop); });
            if (outcome.end != LookupOutcome::Answered ||
                outcome.answer.normalised.find("BENCH-NET") == std::string::npos) {
                throw std::runtime_error("the number route did not bring the network");
            }
            return ms;
        },
        [&] {
            Json network;
            const double ms = TimeMilliseconds([&] {
                const BareAnswer redirect = BareRequest(server.FirstUrl(), caFile);
                network = Json::parse(BareGet(redirect.location, caFile));
            });
            if (network.at("name") != "BENCH-NET") {
                throw std::runtime_error("the bare lookup did not bring the network");
            }
            return ms;
        });
    report.Add({"number_lookup_redirect_2k", "ms", std::move(samples), Goal::RatioAtMost(1.25),
                "an address through the route: a redirect to a second registry path, then a "
                "2 KiB ip network, checked and rendered; ref: two bare libcurl GETs (the second "
                "to the first's Location) and one nlohmann::json parse"});
}

}  // namespace quenbrook::bench
