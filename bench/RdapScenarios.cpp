/*
 * Benchmarks the RDAP client against bare libcurl GETs and nlohmann::json parses. RdapBenchServer
 * starts a loopback world serving a 2 KiB registry answer that links to a 2 KiB registrar answer.
 * The lookup scenario times QueryRdap against BareLookup on that world, checking each side's
 * result outside the timing. The render scenario builds an answer of at least 1 MiB with
 * LargeAnswer and times RdapResultText against a plain parse of the same body. RunRdap runs the
 * two in that order, each adding one report row.
 */
#include "Scenarios.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <utility>

#include "BareRdapGet.h"
#include "LoopbackDomainWorld.h"
#include "Measurement.h"
#include "PaddedAnswer.h"
#include "Report.h"
#include "rdap/RdapAnswer.h"
#include "rdap/RdapClient.h"
#include "rdap/RdapSettings.h"
#include "rdap/render/RdapText.h"

namespace quenbrook::bench {

namespace {

using Json = nlohmann::json;

constexpr const char* kDomain = "example.bench";
constexpr const char* kRdapType = "application/rdap+json";
constexpr std::size_t kSmallAnswer = 2048;
// 1024 * 1024 = 1,048,576 bytes, the floor for the render scenario's body.
constexpr std::size_t kMiB = 1024 * 1024;

// A domain object padded with a remark to exactly `size` bytes, linking to `related` when given.
std::string DomainAnswer(const std::string& name, const std::string& related, std::size_t size) {
    Json domain = {
        {"objectClassName", "domain"},
        {"ldhName", name},
        {"handle", "D1-BENCH"},
        {"status", {"active", "client transfer prohibited"}},
        {"events",
         {{{"eventAction", "registration"}, {"eventDate", "2001-02-03T04:05:06Z"}},
          {{"eventAction", "expiration"}, {"eventDate", "2031-02-03T04:05:06Z"}}}},
        {"nameservers", {{{"ldhName", "ns1.example.bench"}}, {{"ldhName", "ns2.example.bench"}}}}};
    // An empty `related` leaves links out, so the registrar answer, which ends the chain, has
    // none.
    if (!related.empty()) {
        domain["links"] = {{{"rel", "related"}, {"type", kRdapType}, {"href", related}}};
    }
    // Throws std::logic_error if this skeleton already exceeds `size`.
    return PaddedAnswer(std::move(domain), size);
}

// The loopback world of one lookup: the registry's live bootstrap file, newer than the built-in
// one, that sends .bench to this server; a registry answer linking to a registrar answer, both
// 2 KiB.
class RdapBenchServer {
public:
    // Both answers go out with the RDAP media type, which the server never compresses: both
    // sides move the same bytes whatever encodings they offer.
    RdapBenchServer() {
        // world_ and caPath_ are already set by their member initialisers here, so the world can
        // hand out URLs before Start.
        registryUrl_ = world_.RegistryUrl(kDomain);
        // The registrar URL goes into the registry answer's first link, which BareLookup follows.
        registryAnswer_ = DomainAnswer(kDomain, world_.RegistrarUrl(kDomain), kSmallAnswer);
        registrarAnswer_ = DomainAnswer(kDomain, {}, kSmallAnswer);
        world_.Registry(kDomain, registryAnswer_);
        world_.Registrar(kDomain, registrarAnswer_);
        // Started only after both answers are registered.
        world_.Start();
    }

    RdapSettings Settings() const { return world_.Settings(); }
    const std::string& CaPath() const { return caPath_; }
    const std::string& RegistryUrl() const { return registryUrl_; }
    const std::string& Registry() const { return registryAnswer_; }
    const std::string& Registrar() const { return registrarAnswer_; }

private:
    // Declared before caPath_ because members initialise in declaration order, and caPath_ reads
    // world_'s settings.
    test::LoopbackDomainWorld world_{"bench"};
    std::string caPath_ = world_.Settings().caFile;
    std::string registryUrl_;
    std::string registryAnswer_;
    std::string registrarAnswer_;
};

// The registry's answer, parsed, its related link taken, the registrar's answer, parsed.
std::pair<Json, Json> BareLookup(const RdapBenchServer& server) {
    // The at() calls throw if the registry answer lacks a first link with an href, failing the
    // bare side loudly.
    Json registry = Json::parse(BareGet(server.RegistryUrl(), server.CaPath()));
    const std::string related = registry.at("links").at(0).at("href").get<std::string>();
    Json registrar = Json::parse(BareGet(related, server.CaPath()));
    return {std::move(registry), std::move(registrar)};
}

// A large registry answer in the shapes real ones take: many contacts with full vCards, name
// servers with addresses, DS records, redactions, notices; names and addresses in scripts
// outside Latin-1 (Cyrillic, CJK, Greek, Arabic) beside Latin-1 ones.
std::string LargeAnswer(std::size_t atLeast) {
    // Six names and six cities cycle with the contact index, so contact 7 takes the second of
    // each.
    const char* const names[] = {"J\u00fcrgen \u0141ukasz",
                                 "\u041e\u043b\u044c\u0433\u0430 "
                                 "\u041f\u0435\u0442\u0440\u043e\u0432\u0430",
                                 "\u674e\u534e",
                                 "\u0394\u03b7\u03bc\u03ae\u03c4\u03c1\u03b7\u03c2",
                                 "\u0645\u062d\u0645\u062f \u0639\u0644\u064a",
                                 "Fran\u00e7oise Lef\u00e8vre"};
    const char* const cities[] = {"M\u00fcnchen",
                                  "\u041c\u043e\u0441\u043a\u0432\u0430",
                                  "\u5317\u4eac",
                                  "\u0391\u03b8\u03ae\u03bd\u03b1",
                                  "\u0627\u0644\u0642\u0627\u0647\u0631\u0629",
                                  "Besan\u00e7on"};
    // Four roles cycle the same way: contact 5 gets roles[1].
    const char* const roles[] = {"registrant", "administrative", "technical", "billing"};
    // The skeleton holds empty arrays that the loop below fills in step.
    Json domain = {
        {"objectClassName", "domain"},
        {"ldhName", "xn--bcher-kva.bench"},
        {"unicodeName", "b\u00fccher.bench"},
        {"handle", "D123456789-BENCH"},
        {"port43", "whois.registry.bench"},
        {"status", {"client transfer prohibited", "client update prohibited", "active"}},
        {"events",
         {{{"eventAction", "registration"}, {"eventDate", "1999-02-03T04:05:06Z"}},
          {{"eventAction", "expiration"}, {"eventDate", "2031-02-03T04:05:06Z"}},
          {{"eventAction", "last changed"}, {"eventDate", "2025-06-07T08:09:10Z"}},
          {{"eventAction", "last update of RDAP database"},
           {"eventDate", "2026-01-01T00:00:00Z"}}}},
        {"secureDNS", {{"delegationSigned", true}, {"dsData", Json::array()}}},
        {"entities",
         {{{"objectClassName", "entity"},
           {"roles", {"registrar"}},
           {"publicIds", {{{"type", "IANA Registrar ID"}, {"identifier", "9999"}}}},
           {"vcardArray",
            {"vcard",
             {{"version", Json::object(), "text", "4.0"},
              {"fn", Json::object(), "text", "\u6ce8\u518c\u5546 Registrar GmbH"},
              {"url", Json::object(), "uri", "https://registrar.bench"}}}},
           {"entities",
            {{{"roles", {"abuse"}},
              {"vcardArray",
               {"vcard",
                {{"email", Json::object(), "text", "abuse@registrar.bench"},
                 {"tel", {{"type", "voice"}}, "uri", "tel:+49.8912345"}}}}}}}}}},
        {"nameservers", Json::array()},
        {"redacted", Json::array()},
        {"notices", Json::array()},
        {"links",
         {{{"rel", "self"}, {"href", "https://registry.bench/domain/xn--bcher-kva.bench"}}}}};

    // size estimates the dump length so the whole tree is not reserialised on each pass.
    std::size_t size = domain.dump().size();
    // Adds one contact, name server, DS record, redaction and notice per pass until the estimate
    // reaches atLeast.
    for (int i = 0; size < atLeast; ++i) {
        const std::string n = std::to_string(i);
        const char* name = names[i % std::size(names)];
        const char* city = cities[i % std::size(cities)];
        Json entity = {{"objectClassName", "entity"},
                       {"handle", "C" + n + "-BENCH"},
                       {"roles", {roles[i % std::size(roles)]}},
                       {"vcardArray",
                        {"vcard",
                         {{"version", Json::object(), "text", "4.0"},
                          {"fn", Json::object(), "text", name},
                          {"org", Json::object(), "text", std::string(name) + " \u4f1a\u793e " + n},
                          {"adr",
                           Json::object(),
                           "text",
                           {"",
                            "",
                            {std::to_string(i % 97 + 1) + " " + city + " Stra\u00dfe", "Floor 3"},
                            city,
                            "",
                            std::to_string(10000 + i),
                            "DE"}},
                          {"email", Json::object(), "text", "contact" + n + "@example.bench"},
                          {"tel", {{"type", {"voice"}}}, "uri", "tel:+49.89" + n},
                          {"tel", {{"type", "fax"}}, "uri", "tel:+49.90" + n}}}}};
        Json server = {{"objectClassName", "nameserver"},
                       {"ldhName", "ns" + n + ".dns-" + n + ".bench"},
                       {"unicodeName", "ns" + n + ".\u0434\u043d\u0441-" + n + ".bench"},
                       {"ipAddresses",
                        {{"v4", {"192.0.2." + std::to_string(i % 250 + 1)}},
                         {"v6", {"2001:db8::" + std::to_string(i % 9000 + 1)}}}}};
        // The digest is 64 copies of one hex digit chosen by i % 16.
        Json ds = {{"keyTag", 10000 + i},
                   {"algorithm", 13},
                   {"digestType", 2},
                   {"digest", std::string(64, "0123456789ABCDEF"[i % 16])}};
        Json redaction = {{"name", {{"type", "Registrant Phone " + n}}},
                          {"method", "removal"},
                          {"reason", {{"description", "Server policy"}}}};
        Json notice = {{"title", "Terms of Use " + n},
                       {"description",
                        {"Use of this data is limited to lawful purposes.\nQueries are logged.",
                         "\u5229\u7528\u898f\u7d04\u3092\u53c2\u7167\u3057\u3066\u304f\u3060\u3055"
                         "\u3044\u3002 \u0421\u043c. \u0443\u0441\u043b\u043e\u0432\u0438\u044f."}},
                       {"links", {{{"href", "https://registry.bench/terms/" + n}}}}};
        // Each pass adds the five new elements' lengths plus 5 for separators; it is an estimate,
        // so the returned body is close to atLeast, not exactly that size.
        size += entity.dump().size() + server.dump().size() + ds.dump().size() +
                redaction.dump().size() + notice.dump().size() + 5;
        // Sizes are taken before these moves, since moved-from values would serialise differently.
        domain["entities"].push_back(std::move(entity));
        domain["nameservers"].push_back(std::move(server));
        domain["secureDNS"]["dsData"].push_back(std::move(ds));
        domain["redacted"].push_back(std::move(redaction));
        domain["notices"].push_back(std::move(notice));
    }
    return domain.dump();
}

void RunRdapLookup(Report& report) {
    // One server for all repetitions, so both sides hit the same answers and certificate file.
    const RdapBenchServer server;
    // One client for every repetition: its first lookup, a warm-up, asks the live bootstrap
    // file (here the loopback one), and the measured lookups then ask only the two hops, as
    // the reference does.
    RdapClient client(server.Settings());
    // 200 measured repetitions per side, after 20 untimed warm-ups of each.
    PairedSamples samples = Interleave(
        200, 20,
        [&] {
            return TimeChecked(
                [&] { return client.QueryRdap(kDomain); },
                [&](const RdapAnswer& answer) {
                    // Compares against fresh parses of the served bodies, so formatting
                    // differences do not matter; both hops must be present.
                    return answer.registry.document == Json::parse(server.Registry()) &&
                           answer.registrar &&
                           answer.registrar->document == Json::parse(server.Registrar());
                },
                "QueryRdap did not bring both answers");
        },
        [&] {
            return TimeChecked([&] { return BareLookup(server); },
                               [](const std::pair<Json, Json>& parsed) {
                                   // The reference passes once the registrar's ldhName matches;
                                   // the registry answer is not checked further.
                                   return parsed.second.at("ldhName") == kDomain;
                               },
                               "the bare lookup did not bring the registrar's answer");
        });
    report.Add({"rdap_lookup_2k", "ms", std::move(samples), Goal::RatioAtMost(1.25),
                "registry and registrar hop over loopback HTTPS, 2 KiB each, one client kept; "
                "ref: two bare libcurl GETs and nlohmann::json parses; both a new connection "
                "and a full TLS handshake per GET (the server closes after each)"});
}

void RunRdapRender(Report& report) {
    RdapAnswer answer;
    answer.name = "xn--bcher-kva.bench";
    // The body is serialised once and shared by both sides, so each renders or parses the same
    // bytes.
    const std::string body = LargeAnswer(kMiB);
    answer.registry = {"https://registry.bench/domain/xn--bcher-kva.bench",
                       "https://registry.bench/domain/xn--bcher-kva.bench", Json::parse(body)};
    std::size_t shown = 0;
    // 9 measured repetitions per side after one warm-up of each, since each run handles a body of
    // at least 1 MiB.
    PairedSamples samples = Interleave(
        9, 1,
        [&] {
            std::string text;
            // Only the render is timed; the contacts check after it is not.
            const double ms = TimeMilliseconds([&] { text = RdapResultText(answer); });
            if (text.find("Registrant Name") == std::string::npos) {
                throw std::runtime_error("the rendered text shows no contacts");
            }
            // Overwritten on every run, so the report shows the text size of the last render.
            shown = text.size();
            return ms;
        },
        [&] {
            // The parse the client does once before the render, its tree freed inside the timing.
            return TimeChecked([&] { return Json::parse(body).is_object(); },
                               [](bool object) { return object; },
                               "the large answer did not parse");
        });
    // The sizes use integer division: a 1,050,000-byte body is reported as 1025 KiB.
    report.Add({"rdap_render_1m", "ms", std::move(samples), Goal::OursAtMost(50),
                "RdapResultText of a " + std::to_string(body.size() / 1024) + " KiB answer into " +
                    std::to_string(shown / 1024) +
                    " KiB of text; ref: nlohmann::json::parse of the same body, the tree freed"});
}

}  // namespace

// Lookup first, then render, so the report rows appear in that order.
void RunRdap(Report& report) {
    RunRdapLookup(report);
    RunRdapRender(report);
}

}  // namespace quenbrook::bench
