#include "route/NumberRoute.h"

#include <mutex>
#include <optional>
#include <utility>

#include "number/BuiltInNumberBootstrap.h"
#include "number/NumberKeyIndex.h"
#include "number/NumberUrl.h"
#include "number/text/AutnumText.h"
#include "number/text/IpNetworkText.h"
#include "rdap/BootstrapStore.h"
#include "rdap/RdapAnswerBody.h"
#include "rdap/RdapError.h"
#include "rdap/RdapFetch.h"
#include "rdap/RdapTransfer.h"
#include "referral/RegistryWhoisError.h"
#include "route/RegistryFailure.h"
#include "route/WhoisInstead.h"

namespace quenbrook {

namespace {

LookupPhase PhaseOf(RdapPhase phase) {
    return phase == RdapPhase::Receiving ? LookupPhase::Receiving : LookupPhase::Asking;
}

Outcome Failed(LookupOutcome end, std::vector<std::string> lines) {
    return Outcome{end, {}, std::move(lines)};
}

bool WhoisMayAnswer(RdapFailure kind) {
    return kind == RdapFailure::Resolve || kind == RdapFailure::Connect ||
           kind == RdapFailure::NotFound;
}

std::optional<IpPrefix> AddressOf(const nlohmann::json& answer, const char* member) {
    const auto found = answer.find(member);
    if (found == answer.end() || !found->is_string()) {
        return std::nullopt;
    }
    const std::string& text = found->get_ref<const std::string&>();
    return ParseIpAddress(text, text.find(':') == std::string::npos ? IpFamily::V4 : IpFamily::V6);
}

// The member's value where the renderer would show one: absent, null, empty text, an array or
// an object shows nothing, and is left to the renderer to name.
const nlohmann::json* ShownMember(const nlohmann::json& answer, const char* member) {
    const auto found = answer.find(member);
    if (found == answer.end() || found->is_null() || found->is_structured() ||
        (found->is_string() && found->get_ref<const std::string&>().empty())) {
        return nullptr;
    }
    return &*found;
}

// RFC 9083 gives AS numbers as JSON numbers: text, a sign, a fraction or a value past 32 bits is
// no AS number, and a range given so could hold anything.
std::uint32_t AutnumOf(const nlohmann::json& value, const std::string& host) {
    if (!value.is_number_unsigned() || value.get<std::uint64_t>() > UINT32_MAX) {
        throw RdapError(RdapFailure::NotDomain,
                        "The AS number object that " + host + " sent gives " +
                            RdapServerText(value.dump(-1, ' ', false,
                                                      nlohmann::json::error_handler_t::replace)) +
                            " where an AS number belongs.");
    }
    return static_cast<std::uint32_t>(value.get<std::uint64_t>());
}

// A registry that answers for a wider or a neighbouring network than the one asked for would
// put another holder's name on the address: such an answer is refused. Members the renderer
// refuses to show (no class, no start) are left to it to name.
void CheckHolds(const nlohmann::json& answer, const FieldQuery& query, const std::string& host) {
    if (!answer.is_object()) {
        return;
    }
    if (query.kind == FieldKind::AsNumber) {
        const nlohmann::json* start = ShownMember(answer, "startAutnum");
        if (start == nullptr) {
            return;
        }
        const std::uint32_t first = AutnumOf(*start, host);
        const nlohmann::json* end = ShownMember(answer, "endAutnum");
        const std::uint32_t last = end == nullptr ? first : AutnumOf(*end, host);
        if (query.asNumber < first || query.asNumber > last) {
            throw RdapError(RdapFailure::NotDomain, "The AS numbers that " + host +
                                                        " sent do not include " + query.text + ".");
        }
        return;
    }
    const auto start = AddressOf(answer, "startAddress");
    const auto end = AddressOf(answer, "endAddress");
    if (!start || !end) {
        return;
    }
    const IpPrefix first = query.network.Network();
    const IpPrefix last = query.network.Last();
    if (start->family != first.family || end->family != first.family ||
        first.bytes < start->bytes || end->bytes < last.bytes) {
        throw RdapError(RdapFailure::NotDomain, "The network " + start->AddressText() + " - " +
                                                    end->AddressText() + " that " + host +
                                                    " sent does not hold " + query.text + ".");
    }
}

}  // namespace

struct NumberRoute::Shared {
    Shared(RdapSettings givenRdap, NumberSettings givenNumbers)
        : rdap(std::move(givenRdap)),
          numbers(std::move(givenNumbers)),
          ipv4({numbers.ipv4BootstrapUrl, BuiltInIpv4Bootstrap(), NumberKeyIndex::MakeIp}),
          ipv6({numbers.ipv6BootstrapUrl, BuiltInIpv6Bootstrap(), NumberKeyIndex::MakeIp}),
          asn({numbers.asnBootstrapUrl, BuiltInAsnBootstrap(), NumberKeyIndex::MakeAs}),
          whois(numbers.whois) {}

    BootstrapStore& StoreFor(const FieldQuery& query) {
        if (query.kind == FieldKind::AsNumber) {
            return asn;
        }
        return query.network.family == IpFamily::V4 ? ipv4 : ipv6;
    }

    std::string Render(RdapTransfer& transfer, const FieldQuery& query, const std::string& base,
                       const StopFlag& stop);
    Outcome FromWhois(const NumberRegistry& registry, const FieldQuery& query, const RdapError& why,
                      const StopFlag& stop);

    const RdapSettings rdap;
    const NumberSettings numbers;
    // Touched only by the one lookup that runs; the front runs one at a time.
    BootstrapStore ipv4;
    BootstrapStore ipv6;
    BootstrapStore asn;
    RegistryWhois whois;

    std::mutex mutex;
    WayOfAsking::ProgressHandler progress;
    RdapTransfer* running = nullptr;
    // Touched by the lookup's thread only.
    RdapStepPlace place;
};

std::string NumberRoute::Shared::Render(RdapTransfer& transfer, const FieldQuery& query,
                                        const std::string& base, const StopFlag& stop) {
    const bool autnum = query.kind == FieldKind::AsNumber;
    const std::string url =
        autnum ? RdapAutnumUrl(base, query.asNumber) : RdapIpUrl(base, query.network);
    const RdapRecord record = FetchRdapRecord(transfer, rdap.requestTimeout, url, query.text);
    CheckHolds(record.document, query, AnsweringHost(record));
    const NumberHops hops{record.answeredUrl, record.plainHttp};
    return autnum ? AutnumText(record.document, url, &stop, hops)
                  : IpNetworkText(record.document, url, &stop, hops);
}

Outcome NumberRoute::Shared::FromWhois(const NumberRegistry& registry, const FieldQuery& query,
                                       const RdapError& why, const StopFlag& stop) {
    const std::string asked = query.kind == FieldKind::AsNumber
                                  ? registry.asQueryPrefix + std::to_string(query.asNumber)
                                  : registry.networkQueryPrefix + query.network.Text();
    try {
        return WhoisInsteadOutcome(whois.QueryServer(registry.whoisHost, asked, &stop),
                                   WhoisInsteadLine(why.what()));
    } catch (const RegistryWhoisError& error) {
        return Failed(error.Kind() == RegistryWhoisFailure::Stopped ? LookupOutcome::Stopped
                                                                    : LookupOutcome::Failed,
                      WhoisFailureLines(why, place, error));
    }
}

NumberRoute::NumberRoute(RdapSettings rdap, NumberSettings numbers)
    : shared_(std::make_unique<Shared>(std::move(rdap), std::move(numbers))) {}

NumberRoute::~NumberRoute() = default;

Outcome NumberRoute::Ask(const FieldQuery& query, const StopFlag& stop) {
    Shared& shared = *shared_;
    std::optional<RdapTransfer> transfer;
    {
        // Stop raises the owner's flag before it takes this lock: either it finds this lookup
        // running, or this lookup finds the flag raised.
        const std::lock_guard lock(shared.mutex);
        if (stop.Requested()) {
            return Failed(LookupOutcome::Stopped, StoppedBeforeStartLines());
        }
        shared.place = {};
        auto progress = shared.progress;
        transfer.emplace(shared.rdap,
                         [progress, &place = shared.place](RdapPhase phase, const std::string& host,
                                                           std::uint64_t bytes) {
                             place = RdapStepPlace{host, phase};
                             if (progress) {
                                 progress(LookupProgress{PhaseOf(phase), host, bytes});
                             }
                         });
        shared.running = &*transfer;
    }
    struct Unregister {
        Shared& shared;
        ~Unregister() {
            const std::lock_guard lock(shared.mutex);
            shared.running = nullptr;
        }
    } unregister{shared};

    try {
        BootstrapStore& store = shared.StoreFor(query);
        store.Refresh(*transfer, shared.rdap.bootstrapTimeout);
        const std::string key = query.kind == FieldKind::AsNumber ? std::to_string(query.asNumber)
                                                                  : query.network.Text();
        const std::vector<std::string> bases = store.Current().Find(key).urls;
        if (bases.empty()) {
            throw RdapError(RdapFailure::NoService, "IANA lists no RDAP service for " + query.text +
                                                        store.JudgedFromBuiltIn() + ".");
        }
        // Whichever of the service's bases the table knows names the registry.
        const NumberRegistry* registry = nullptr;
        for (auto base = bases.begin(); registry == nullptr && base != bases.end(); ++base) {
            registry = RegistryOfBase(shared.numbers.registries, *base);
        }
        try {
            return FromFirstReachable(bases, [&](const std::string& base) {
                Outcome outcome;
                outcome.answer = PrepareReplacement(shared.Render(*transfer, query, base, stop));
                outcome.end = LookupOutcome::Answered;
                return outcome;
            });
        } catch (const RdapError& error) {
            if (registry == nullptr || !WhoisMayAnswer(error.Kind())) {
                throw;
            }
            return shared.FromWhois(*registry, query, error, stop);
        }
    } catch (const RdapError& error) {
        return Failed(
            error.Kind() == RdapFailure::Stopped ? LookupOutcome::Stopped : LookupOutcome::Failed,
            RdapFailureLines(error, shared.place, query.text));
    }
}

void NumberRoute::Stop() {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->running != nullptr) {
        shared_->running->RequestStop();
    }
    shared_->whois.Stop();
}

void NumberRoute::SetProgressHandler(WayOfAsking::ProgressHandler handler) {
    shared_->whois.SetProgressHandler(handler);
    const std::lock_guard lock(shared_->mutex);
    shared_->progress = std::move(handler);
}

}  // namespace quenbrook
