#include "Scenarios.h"

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <utility>

#include "BareRdapGet.h"
#include "BenchWhoisServer.h"
#include "LoopbackDomainWorld.h"
#include "LoopbackHosts.h"
#include "Measurement.h"
#include "PaddedAnswer.h"
#include "ReferenceExchanges.h"
#include "Report.h"
#include "lookup/StopFlag.h"
#include "number/FieldQuery.h"
#include "referral/RegistryWhois.h"
#include "route/DomainRoute.h"

namespace quenbrook::bench {

namespace {

constexpr std::size_t kSmallAnswer = 2048;
constexpr const char* kIanaRecord =
    "% IANA WHOIS server\n\nrefer:        whois.nic.io\n\ndomain:       IO\n\n"
    "organisation: Internet Computer Bureau Limited\n\nwhois:        whois.nic.io\n\n"
    "status:       ACTIVE\n\nsource:       IANA\n";

// The loopback world of the registry button's press: a live bootstrap file that lists .bench
// only, so that .io finds no RDAP service there, and an extra table of `extra`.
RdapSettings RouteRdapSettings(const test::LoopbackDomainWorld& world, const std::string& extra) {
    RdapSettings settings = world.Settings();
    settings.extraServers = extra;
    return settings;
}

Outcome Press(DomainRoute& route) {
    const StopFlag stop;
    Outcome outcome = route.Ask(ReadField("example.io"), stop);
    if (outcome.end != LookupOutcome::Answered) {
        throw std::runtime_error("the press did not end in an answer");
    }
    return outcome;
}

// Step (c): no RDAP service, whois.iana.org's referral, then the registry's server.
void RunRegistryWhoisPress(Report& report) {
    test::LoopbackDomainWorld rdap("bench");
    rdap.Start();
    const BenchWhoisServer iana(kIanaRecord);
    const BenchWhoisServer registry(SyntheticAnswer(kSmallAnswer, LineBreaks::Lf));
    RegistryWhoisSettings whois;
    whois.ianaHop.port = iana.Port();
    whois.registryHop.port = registry.Port();
    test::LoopbackHosts::AddTo(whois, {"whois.iana.org", "whois.nic.io"});
    DomainRoute route(RouteRdapSettings(rdap, "{}"), whois);
    PairedSamples samples = Interleave(
        400, 20,
        [&] {
            return TimeChecked(
                [&] { return Press(route); },
                [](const Outcome& outcome) {
                    return outcome.answer.normalised.find("WHOIS server: whois.nic.io") == 0;
                },
                "the press did not ask the registry's WHOIS server");
        },
        [&] {
            return TimeChecked(
                [&] {
                    PosixExchange(iana.Port(), "io");
                    return PosixExchange(registry.Port(), "example.io");
                },
                [&](const std::string& answer) { return answer == registry.Answer(); },
                "the bare exchanges did not bring the answer");
        });
    report.Add({"route_registry_whois_2k", "ms", std::move(samples), Goal::RatioAtMost(1.25),
                "DomainRoute::Ask of a .io name: RDAP finds no service (bootstrap kept from the "
                "warm-up), whois.iana.org's referral, a 2 KiB answer and its text; ref: two bare "
                "POSIX exchanges with the same servers"});
}

// Step (b): RDAP at the registry's server from the built-in extra table.
void RunExtraRdapPress(Report& report) {
    test::LoopbackDomainWorld rdap("bench");
    const std::string origin = rdap.Server().Origin();
    rdap.Registry(
        "example.io",
        PaddedAnswer({{"objectClassName", "domain"}, {"ldhName", "example.io"}}, kSmallAnswer));
    rdap.Start();
    const RdapSettings settings = RouteRdapSettings(rdap, R"({"io": ")" + origin + R"(/rdap/"})");
    DomainRoute route(settings, RegistryWhoisSettings{});
    const std::string url = rdap.RegistryUrl("example.io");
    PairedSamples samples = Interleave(
        100, 5,
        [&] {
            return TimeChecked([&] { return Press(route); },
                               [&](const Outcome& outcome) {
                                   return outcome.answer.normalised.find("RDAP URL: " + url) == 0;
                               },
                               "the press did not ask the extra table's server");
        },
        [&] {
            return TimeChecked(
                [&] { return nlohmann::json::parse(BareGet(url, settings.caFile)).is_object(); },
                [](bool parsed) { return parsed; }, "the bare GET did not bring the answer");
        });
    report.Add({"route_extra_rdap_2k", "ms", std::move(samples), Goal::RatioAtMost(1.25),
                "DomainRoute::Ask of a .io name sent by the extra table to loopback HTTPS, a 2 KiB "
                "answer and its text; ref: one bare libcurl GET and nlohmann::json parse, both a "
                "full TLS handshake per GET"});
}

}  // namespace

void RunRoute(Report& report) {
    RunRegistryWhoisPress(report);
    RunExtraRdapPress(report);
}

}  // namespace quenbrook::bench
