// Walks IANA's list of TLDs through the lookup's route with the built-in data only and prints,
// per kind of TLD, how many go by each way: (a) RDAP through IANA's bootstrap file, (b) RDAP
// through the registries' own servers that the file does not list, (c/d) the registry's WHOIS
// server from IANA's map (what whois.iana.org refers to) or from the built-in list of servers
// IANA names none for, and (e) none. Then the same kinds for the 120 catalogue entries alone.
//
// Usage: quenbrook_reach [tld-list]; the default is the copy beside this source, IANA's list of
// 2026-07-25. The RDAP tables are the program's own built-in ones.

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/ServerCatalogue.h"
#include "rdap/RdapBootstrap.h"
#include "rdap/RdapBuiltInBootstrap.h"
#include "rdap/RdapBuiltInExtraServers.h"
#include "rdap/RdapExtraServers.h"
#include "referral/WhoisStep.h"
#include "text/AsciiCase.h"

namespace {

using quenbrook::WhoisSource;
using quenbrook::WhoisStep;

// IANA's list carries no type. These are the internationalised TLDs IANA's root database
// lists as country-code; every other xn-- TLD counts as a gTLD, and a ccTLD is two letters.
const std::set<std::string, std::less<>> kIdnCountryCodes = {
    "xn--2scrj9c",       "xn--3e0b707e",      "xn--3hcrj9c",       "xn--45br5cyl",
    "xn--45brj9c",       "xn--4dbrk0ce",      "xn--54b7fta0cc",    "xn--80ao21a",
    "xn--90a3ac",        "xn--90ae",          "xn--90ais",         "xn--clchc0ea0b2g2a9gcd",
    "xn--d1alf",         "xn--e1a4c",         "xn--fiqs8s",        "xn--fiqz9s",
    "xn--fpcrj9c3d",     "xn--fzc2c9e2c",     "xn--gecrj9c",       "xn--h2breg3eve",
    "xn--h2brj9c",       "xn--h2brj9c8c",     "xn--j1amh",         "xn--j6w193g",
    "xn--kprw13d",       "xn--kpry57d",       "xn--l1acc",         "xn--lgbbat1ad8j",
    "xn--mgb9awbf",      "xn--mgba3a4f16a",   "xn--mgbaam7a8h",    "xn--mgbah1a3hjkrd",
    "xn--mgbai9azgqp6j", "xn--mgbayh7gpa",    "xn--mgbbh1a",       "xn--mgbbh1a71e",
    "xn--mgbc0a9azcg",   "xn--mgbcpq6gpa1a",  "xn--mgberp4a5d4ar", "xn--mgbgu82a",
    "xn--mgbpl2fh",      "xn--mgbtx2b",       "xn--mgbx4cd0ab",    "xn--mix891f",
    "xn--node",          "xn--o3cw4h",        "xn--ogbpf8fl",      "xn--p1ai",
    "xn--pgbs0dh",       "xn--q7ce6a",        "xn--qxa6a",         "xn--qxam",
    "xn--rvc1e0am3e",    "xn--s9brj9c",       "xn--wgbh1c",        "xn--wgbl6a",
    "xn--xkc2al3hye2a",  "xn--xkc2dl3a5ee0h", "xn--y9a3aq",        "xn--yfro4i67o",
    "xn--ygbi2ammx",
};

enum Kind { kGeneric, kCountry, kIdnCountry, kKinds };
constexpr std::array<const char*, kKinds> kKindNames = {"gTLD", "ccTLD", "IDN ccTLD"};

enum Way { kIanaRdap, kExtraRdap, kIanaMapWhois, kExtraWhois, kNone, kWays };

Kind KindOf(const std::string& tld) {
    if (kIdnCountryCodes.contains(tld)) {
        return kIdnCountry;
    }
    const bool twoLetters = tld.size() == 2 && std::all_of(tld.begin(), tld.end(), [](char c) {
                                return c >= 'a' && c <= 'z';
                            });
    return twoLetters ? kCountry : kGeneric;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "reach: cannot read %s\n", path.c_str());
        std::exit(2);
    }
    return {std::istreambuf_iterator<char>(in), {}};
}

// The route's own order, by the client's own choice of RDAP server: IANA's RDAP wins, then
// the extra RDAP table, then WHOIS.
Way WayOf(const std::string& tld, const quenbrook::BootstrapIndex& rdapExtra) {
    const std::string domain = "example." + tld;
    static const quenbrook::RdapBootstrap iana = quenbrook::RdapBootstrap::BuiltIn(
        quenbrook::BuiltInRdapBootstrap(), quenbrook::DnsLabelIndex::Make);
    if (!iana.Find(domain).urls.empty()) {
        return kIanaRdap;
    }
    if (!quenbrook::RdapBaseUrlsFor(domain, iana, rdapExtra).empty()) {
        return kExtraRdap;
    }
    const WhoisStep step = quenbrook::StepFromBuiltIn(domain);
    if (step.kind != WhoisStep::Kind::Ask) {
        return kNone;
    }
    return step.source == WhoisSource::BuiltInIanaMap ? kIanaMapWhois : kExtraWhois;
}

// The TLDs an entry's description names (".com & .net domains"), and whether its host is the
// server the route would ask for that TLD's WHOIS: the registry's own.
struct CatalogueReach {
    std::array<int, kKinds> named{};
    std::array<int, kKinds> ownServer{};
};

CatalogueReach CountCatalogue(const std::set<std::string, std::less<>>& tlds) {
    std::set<std::string> named;
    std::set<std::string> ownServer;
    for (const std::string_view entry : quenbrook::WhoisServerEntries) {
        const std::string host = quenbrook::ServerHostOf(entry);
        const std::string_view description = entry.substr(entry.find('|') + 1);
        for (std::size_t dot = description.find('.'); dot != std::string_view::npos;
             dot = description.find('.', dot + 1)) {
            std::size_t end = dot + 1;
            while (end < description.size() &&
                   (quenbrook::IsAsciiAlnum(description[end]) || description[end] == '-')) {
                ++end;
            }
            const std::string tld =
                quenbrook::AsciiLower(std::string(description.substr(dot + 1, end - dot - 1)));
            if (!tlds.contains(tld)) {
                continue;
            }
            named.insert(tld);
            const WhoisStep step = quenbrook::StepFromBuiltIn("example." + tld);
            if (step.kind == WhoisStep::Kind::Ask && step.host == host) {
                ownServer.insert(tld);
            }
        }
    }
    CatalogueReach reach;
    for (const std::string& tld : named) {
        ++reach.named[KindOf(tld)];
        reach.ownServer[KindOf(tld)] += ownServer.contains(tld) ? 1 : 0;
    }
    return reach;
}

int TotalOf(const std::array<int, kWays>& row) {
    int all = 0;
    for (const int n : row) {
        all += n;
    }
    return all;
}

int TotalReached(const std::array<int, kWays>& row) {
    return TotalOf(row) - row[kNone];
}

}  // namespace

// Arguments: [--at-least N] [LIST]. With --at-least, fewer TLDs reached than N fails the run, so
// that a change to the route or its data cannot lose reach unseen.
int main(int argc, char** argv) {
    const std::string data = QUENBROOK_REACH_DATA;
    std::string listPath = data + "/tlds-alpha-by-domain.txt";
    long atLeast = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--at-least" && i + 1 < argc) {
            atLeast = std::strtol(argv[++i], nullptr, 10);
        } else {
            listPath = argument;
        }
    }

    std::set<std::string, std::less<>> tlds;
    const std::string list = ReadFile(listPath);
    std::size_t at = 0;
    while (at < list.size()) {
        std::size_t end = list.find('\n', at);
        end = end == std::string::npos ? list.size() : end;
        std::string line = list.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!line.empty() && line.front() != '#') {
            tlds.insert(quenbrook::AsciiLower(line));
        }
    }
    const quenbrook::DnsLabelIndex rdapExtra =
        quenbrook::ParseRdapExtraServers(quenbrook::BuiltInRdapExtraServers());

    std::array<std::array<int, kWays>, kKinds + 1> counts{};
    for (const std::string& tld : tlds) {
        const Way way = WayOf(tld, rdapExtra);
        ++counts[KindOf(tld)][way];
        ++counts[kKinds][way];
    }

    std::printf("%-10s %6s %8s %8s %10s %10s %6s %8s\n", "kind", "TLDs", "(a) RDAP", "(b) RDAP",
                "(c/d) IANA", "(c/d) list", "(e)", "reached");
    for (int kind = 0; kind <= kKinds; ++kind) {
        const auto& row = counts[kind];
        std::printf("%-10s %6d %8d %8d %10d %10d %6d %8d\n",
                    kind == kKinds ? "all" : kKindNames[kind], TotalOf(row), row[kIanaRdap],
                    row[kExtraRdap], row[kIanaMapWhois], row[kExtraWhois], row[kNone],
                    TotalReached(row));
    }

    const CatalogueReach catalogue = CountCatalogue(tlds);
    std::printf("\nThe %zu catalogue entries alone:\n%-10s %8s %14s\n",
                quenbrook::WhoisServerEntries.size(), "kind", "named", "own server");
    int named = 0;
    int own = 0;
    for (int kind = 0; kind < kKinds; ++kind) {
        std::printf("%-10s %8d %14d\n", kKindNames[kind], catalogue.named[kind],
                    catalogue.ownServer[kind]);
        named += catalogue.named[kind];
        own += catalogue.ownServer[kind];
    }
    std::printf("%-10s %8d %14d\n", "all", named, own);

    const int reached = TotalReached(counts[kKinds]);
    if (reached < atLeast) {
        std::printf("\nOne press reaches %d TLDs, fewer than the %ld asked for.\n", reached,
                    atLeast);
        return 1;
    }
    return 0;
}
