#include <cstddef>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "BareRdapGet.h"
#include "LoopbackNumberWorld.h"
#include "Measurement.h"
#include "PaddedAnswer.h"
#include "Report.h"
#include "Scenarios.h"
#include "lookup/StopFlag.h"
#include "number/FieldQuery.h"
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

}  // namespace

void RunNumber(Report& report) {
    // IANA's ipv4.json sends the address to the first registry, which redirects it to the
    // second, as ARIN does for space another registry holds.
    test::LoopbackNumberWorld world;
    const std::string address(kAddress);
    world.Answer("/arin/ip/" + address, "redirect /ripe/ip/" + address);
    world.Answer("/ripe/ip/" + address, NetworkAnswer(kSmallAnswer));
    world.Start();
    const std::string firstUrl = world.Origin() + "/arin/ip/" + address;
    // One route for every repetition: its first lookup, a warm-up, asks the live ipv4.json, and
    // the measured lookups then make the two GETs only, as the reference does.
    NumberRoute route(world.Rdap(), world.Numbers());
    const FieldQuery query = ReadField(kAddress);
    const StopFlag stop;
    const std::string caFile = world.Rdap().caFile;
    PairedSamples samples = Interleave(
        200, 20,
        [&] {
            return TimeChecked([&] { return route.Ask(query, stop); },
                               [](const Outcome& outcome) {
                                   return outcome.end == LookupOutcome::Answered &&
                                          outcome.answer.normalised.find("BENCH-NET") !=
                                              std::string::npos;
                               },
                               "the number route did not bring the network");
        },
        [&] {
            return TimeChecked(
                [&] {
                    const BareAnswer redirect = BareRequest(firstUrl, caFile);
                    return Json::parse(BareGet(redirect.location, caFile));
                },
                [](const Json& network) { return network.at("name") == "BENCH-NET"; },
                "the bare lookup did not bring the network");
        });
    report.Add({"number_lookup_redirect_2k", "ms", std::move(samples), Goal::RatioAtMost(1.25),
                "an address through the route: a redirect to a second registry path, then a "
                "2 KiB ip network, checked and rendered; ref: two bare libcurl GETs (the second "
                "to the first's Location) and one nlohmann::json parse"});
}

}  // namespace quenbrook::bench
