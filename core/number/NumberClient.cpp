/*
 * Answers an IP network or AS number query over RDAP. QueryRdap picks the IPv4, IPv6 or AS
 * bootstrap store by the query, refreshes it, and finds the base URLs for the query's key. It then
 * fetches from the first reachable base and renders the answer as text, after checking that the
 * answer holds what was asked. The per-lookup state in Shared (step place, registry, record) is
 * reset at each start and read through the Last accessors. Stop reaches the running transfer
 * through the CallGuard.
 */
#include "number/NumberClient.h"

#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "lookup/CallGuard.h"
#include "number/BuiltInNumberBootstrap.h"
#include "number/NumberKeyIndex.h"
#include "number/NumberUrl.h"
#include "number/RdapNumberReader.h"
#include "number/render/AutnumText.h"
#include "number/render/IpNetworkText.h"
#include "rdap/BootstrapStore.h"
#include "rdap/RdapAnswerBody.h"
#include "rdap/RdapCall.h"
#include "rdap/RdapError.h"
#include "rdap/RdapFetch.h"
#include "rdap/RdapTransfer.h"

namespace quenbrook {

namespace {

// An absent or non-string member gives none, and CheckHolds then skips its test and leaves the gap
// for the renderer to name.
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
    // Example: "startAutnum": null, "" or [] gives nullptr, just as a missing member does.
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
    // Negative integers and floats are not unsigned in nlohmann::json, so -1, 1.5, "64500" and
    // 4294967296 are all refused here.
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
    // Non-objects are left to the renderer, which names what is wrong with them.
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
        // A missing end is read as a range of one number.
        const std::uint32_t last = end == nullptr ? first : AutnumOf(*end, host);
        // Example: a query for AS64500 passes with 64496-64511 and is refused with 64512-65534.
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

struct NumberClient::Shared {
    Shared(RdapSettings givenRdap, NumberSettings givenNumbers)
        : rdap(std::move(givenRdap)),
          registries(std::move(givenNumbers.registries)),
          ipv4({givenNumbers.ipv4BootstrapUrl, BuiltInIpv4Bootstrap(), NumberKeyIndex::MakeIp}),
          ipv6({givenNumbers.ipv6BootstrapUrl, BuiltInIpv6Bootstrap(), NumberKeyIndex::MakeIp}),
          asn({givenNumbers.asnBootstrapUrl, BuiltInAsnBootstrap(), NumberKeyIndex::MakeAs}) {}

    BootstrapStore& StoreFor(const FieldQuery& query) {
        if (query.kind == FieldKind::AsNumber) {
            return asn;
        }
        return query.network.family == IpFamily::V4 ? ipv4 : ipv6;
    }

    std::string Render(RdapTransfer& transfer, const FieldQuery& query, const std::string& base,
                       const StopFlag& stop);

    const RdapSettings rdap;
    const std::vector<NumberRegistry> registries;
    // Touched only by the one lookup that runs; the front runs one at a time.
    BootstrapStore ipv4;
    BootstrapStore ipv6;
    BootstrapStore asn;
    const NumberRegistry* registry = nullptr;
    RdapStepPlace place;
    NumberRecord lastRecord;

    CallGuard guard;
    std::mutex progressMutex;
    ProgressHandler progress;
};

std::string NumberClient::Shared::Render(RdapTransfer& transfer, const FieldQuery& query,
                                         const std::string& base, const StopFlag& stop) {
    const bool autnum = query.kind == FieldKind::AsNumber;
    const std::string url =
        autnum ? RdapAutnumUrl(base, query.asNumber) : RdapIpUrl(base, query.network);
    // The holds check runs before rendering, so a refused answer never becomes text, and
    // lastRecord is updated only after the text is made.
    const RdapRecord record = FetchRdapRecord(transfer, rdap.requestTimeout, url, query.text);
    CheckHolds(record.document, query, AnsweringHost(record));
    const NumberHops hops{record.answeredUrl, record.plainHttp};
    std::string text = autnum ? AutnumText(record.document, url, &stop, hops)
                              : IpNetworkText(record.document, url, &stop, hops);
    lastRecord = ReadRdapNumber(record.document);
    lastRecord.server = AnsweringHost(record);
    return text;
}

NumberClient::NumberClient(RdapSettings rdap, NumberSettings numbers)
    : shared_(std::make_unique<Shared>(std::move(rdap), std::move(numbers))) {}

NumberClient::~NumberClient() = default;

std::string NumberClient::QueryRdap(const FieldQuery& query, const StopFlag& stop) {
    Shared& shared = *shared_;
    std::optional<RdapTransfer> transfer;
    // The callback turns any refusal from the guard into the failure that RefuseRdapCall makes,
    // tagged with the current place.
    const CallGuard::Call call(shared.guard, &stop, [&shared](CallGuard::Refusal refusal) {
        RefuseRdapCall(refusal, shared.place);
    });
    // Reset so that a failing lookup does not report the previous lookup's place or registry; the
    // registry must start null for the loop below.
    shared.place = {};
    shared.registry = nullptr;
    {
        // Built under the mutex that SetProgressHandler takes, so the transfer's report gets one
        // whole handler.
        const std::lock_guard lock(shared.progressMutex);
        transfer.emplace(shared.rdap, RdapProgressReport(shared.progress, shared.place));
    }
    // Arm gives the guard a way to stop this transfer. A false return means a stop came first, and
    // the lookup is refused before any request is made.
    if (!shared.guard.Arm([&transfer] { transfer->RequestStop(); })) {
        RefuseRdapCall(CallGuard::Refusal::Stopped, shared.place);
    }

    BootstrapStore& store = shared.StoreFor(query);
    store.Refresh(*transfer, shared.rdap.bootstrapTimeout);
    // Example: AS64500 looks up "64500" among the asn.json ranges, and a network looks up its
    // canonical text such as "2001:db8::/32".
    const std::string key =
        query.kind == FieldKind::AsNumber ? std::to_string(query.asNumber) : query.network.Text();
    const std::vector<std::string> bases = store.Current().Find(key).urls;
    // Empty when no key in the store fits; JudgedFromBuiltIn adds to the message, so the user can
    // tell when the judgement came from the built-in file.
    if (bases.empty()) {
        throw RdapError(RdapFailure::NoService, "IANA lists no RDAP service for " + query.text +
                                                    store.JudgedFromBuiltIn() + ".");
    }
    // Whichever of the service's bases the table knows names the registry.
    for (auto base = bases.begin(); shared.registry == nullptr && base != bases.end(); ++base) {
        shared.registry = RegistryOfBase(shared.registries, *base);
    }
    // Each base tried renders through the same transfer, so a stop armed above also reaches later
    // bases.
    return FromFirstReachable(bases, [&](const std::string& base) {
        return shared.Render(*transfer, query, base, stop);
    });
}

// Valid for the last QueryRdap, including one that failed part of the way.
const RdapStepPlace& NumberClient::LastPlace() const {
    return shared_->place;
}

const NumberRecord& NumberClient::LastRecord() const {
    return shared_->lastRecord;
}

// Null when the table knew none of the bases, or when the lookup ended before any bases were
// found.
const NumberRegistry* NumberClient::LastRegistry() const {
    return shared_->registry;
}

// Goes through the guard, which calls the RequestStop that was armed for the running transfer.
void NumberClient::Stop() {
    shared_->guard.Stop();
}

void NumberClient::SetProgressHandler(ProgressHandler handler) {
    // Shares the mutex with the transfer's creation in QueryRdap.
    const std::lock_guard lock(shared_->progressMutex);
    shared_->progress = std::move(handler);
}

}  // namespace quenbrook
