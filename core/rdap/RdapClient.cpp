#include "rdap/RdapClient.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "lookup/CallGuard.h"
#include "rdap/BootstrapStore.h"
#include "rdap/DnsLabelIndex.h"
#include "rdap/RdapAnswerBody.h"
#include "rdap/RdapBuiltInBootstrap.h"
#include "rdap/RdapCall.h"
#include "rdap/RdapError.h"
#include "rdap/RdapExtraServers.h"
#include "rdap/RdapFetch.h"
#include "rdap/RdapName.h"
#include "rdap/RdapTransfer.h"
#include "rdap/RdapUrl.h"
#include "text/AsciiCase.h"
#include "text/TldOf.h"

namespace quenbrook {

namespace {

constexpr const char* kRdapMediaType = "application/rdap+json";

// A 200 answer may still be no domain's record: an error body sent with the wrong status, or
// an object of another class.
void CheckDomain(const nlohmann::json& value, const std::string& host) {
    const auto errorCode = value.find("errorCode");
    if (errorCode != value.end()) {
        const std::string code = errorCode->is_number_integer()
                                     ? " " + std::to_string(errorCode->get<std::int64_t>())
                                     : std::string();
        throw RdapError(RdapFailure::NotDomain, host + " sent an RDAP error" + code +
                                                    " in place of the domain's record" +
                                                    RdapErrorDetail(value) + ".");
    }
    const auto objectClass = value.find("objectClassName");
    if (objectClass == value.end() || !objectClass->is_string()) {
        throw RdapError(RdapFailure::NotDomain, "The answer from " + host +
                                                    " is not a domain's record: it names no "
                                                    "object class.");
    }
    if (!SameIgnoringAsciiCase(objectClass->get<std::string>(), "domain")) {
        throw RdapError(RdapFailure::NotDomain,
                        "The answer from " + host +
                            " is not a domain's record but one of class \"" +
                            RdapServerText(objectClass->get<std::string>()) + "\".");
    }
}

// Whether a record's name is `name` (lower-case A-labels): in any case, with a trailing dot, or
// in U-labels. Longer than a name's U-labels can be, it is no name at all, and is not converted.
bool IsName(const std::string& given, const std::string& name) {
    constexpr std::size_t kLongestUnicodeName = 4 * 253;
    if (SameIgnoringAsciiCase(given, name) || SameIgnoringAsciiCase(given, name + ".")) {
        return true;
    }
    if (given.size() > kLongestUnicodeName) {
        return false;
    }
    try {
        return RdapQueryName(given) == name;
    } catch (const RdapError&) {
        return false;
    }
}

// A record of another name would put that name's holder, dates and servers under the one asked
// for: it is refused, as the number route refuses a network that does not hold the address. Each
// name the text would show is checked; a member that is no text at all shows nothing.
void CheckName(const nlohmann::json& value, const std::string& name, const std::string& host) {
    for (const char* member : {"ldhName", "unicodeName"}) {
        const auto found = value.find(member);
        if (found == value.end() || found->is_null() || found->is_structured()) {
            continue;
        }
        const std::string given = found->is_string() ? found->get<std::string>() : found->dump();
        if (!given.empty() && !IsName(given, name)) {
            throw RdapError(RdapFailure::NotDomain, "The record that " + host + " sent is of \"" +
                                                        RdapServerText(given) + "\", not of " +
                                                        name + ".");
        }
    }
}

// A media type without its parameters ("; charset=...") and blanks, in lower case.
std::string MediaType(const std::string& type) {
    std::string bare = AsciiLower(type.substr(0, type.find(';')));
    while (!bare.empty() && bare.back() == ' ') {
        bare.pop_back();
    }
    return bare.substr(std::min(bare.find_first_not_of(' '), bare.size()));
}

// The registrar's record: a related link over https that this lookup has not asked already
// (some registries link to themselves). One typed as RDAP wins over an untyped one that merely
// looks like a domain query; one typed as anything else (a web page) is never taken.
std::optional<std::string> RelatedLink(const nlohmann::json& registry,
                                       const std::vector<std::string>& asked) {
    const auto links = registry.find("links");
    if (links == registry.end() || !links->is_array()) {
        return std::nullopt;
    }
    std::optional<std::string> untyped;
    for (const auto& link : *links) {
        if (!link.is_object()) {
            continue;
        }
        const auto rel = link.find("rel");
        const auto href = link.find("href");
        if (rel == link.end() || !rel->is_string() ||
            !SameIgnoringAsciiCase(rel->get<std::string>(), "related") || href == link.end() ||
            !href->is_string()) {
            continue;
        }
        const std::string url = href->get<std::string>();
        const bool seen = std::any_of(asked.begin(), asked.end(), [&](const std::string& other) {
            return SameIgnoringAsciiCase(other, url);
        });
        if (seen || UrlScheme(url) != "https") {
            continue;
        }
        const auto type = link.find("type");
        if (type == link.end()) {
            if (!untyped && AsciiLower(url).find("/domain/") != std::string::npos) {
                untyped = url;
            }
        } else if (type->is_string() && MediaType(type->get<std::string>()) == kRdapMediaType) {
            return url;
        }
    }
    return untyped;
}

}  // namespace

struct RdapClient::Shared {
    explicit Shared(RdapSettings given)
        : settings(std::move(given)),
          bootstrap({settings.bootstrapUrl, BuiltInRdapBootstrap(), DnsLabelIndex::Make}),
          extraServers(ParseRdapExtraServers(settings.extraServers)) {}

    RdapSettings settings;
    // A lookup holds the client from its start, but makes its transfer, and arms the guard's
    // stop with it, only when it first needs the network: most names that no RDAP service
    // serves never need it. A stop before then fails the transfer's making.
    CallGuard guard;
    std::mutex progressMutex;
    ProgressHandler progress;
    // Touched only by the one lookup that runs; the guard's lock taken at its start and end
    // orders the lookups one after another.
    BootstrapStore bootstrap;
    DnsLabelIndex extraServers;
    RdapStepPlace place;
};

namespace {

RdapRecord Fetch(RdapTransfer& transfer, std::chrono::milliseconds timeout, const std::string& url,
                 const std::string& name, RdapOrigin origin = RdapOrigin::Composed) {
    RdapRecord record = FetchRdapRecord(transfer, timeout, url, name, origin);
    CheckDomain(record.document, AnsweringHost(record));
    CheckName(record.document, name, AnsweringHost(record));
    return record;
}

}  // namespace

RdapClient::RdapClient(RdapSettings settings)
    : shared_(std::make_shared<Shared>(std::move(settings))) {}

RdapClient::~RdapClient() = default;

RdapAnswer RdapClient::QueryRdap(const std::string& name, const StopFlag* stop) {
    Shared& shared = *shared_;
    std::optional<RdapTransfer> transfer;
    const CallGuard::Call call(shared.guard, stop, [&shared](CallGuard::Refusal refusal) {
        RefuseRdapCall(refusal, shared.place);
    });
    shared.place = {};
    const auto network = [&]() -> RdapTransfer& {
        if (!transfer) {
            const std::lock_guard lock(shared.progressMutex);
            transfer.emplace(shared.settings, RdapProgressReport(shared.progress, shared.place));
            if (!shared.guard.Arm([&transfer] { transfer->RequestStop(); })) {
                RefuseRdapCall(CallGuard::Refusal::Stopped, shared.place);
            }
        }
        return *transfer;
    };

    RdapAnswer answer;
    answer.name = name;

    if (!shared.bootstrap.Asked()) {
        shared.bootstrap.Refresh(network(), shared.settings.bootstrapTimeout);
    }
    const std::vector<std::string> bases =
        RdapBaseUrlsFor(answer.name, shared.bootstrap.Current(), shared.extraServers);
    if (bases.empty()) {
        throw RdapError(RdapFailure::NoService, "IANA lists no RDAP service for ." +
                                                    std::string(TldOf(answer.name)) +
                                                    shared.bootstrap.JudgedFromBuiltIn() +
                                                    "; the WHOIS server list may still serve it.");
    }

    const auto timeout = shared.settings.requestTimeout;
    answer.registry = FromFirstReachable(bases, [&](const std::string& base) {
        return Fetch(network(), timeout, RdapDomainUrl(base, answer.name), answer.name);
    });
    const auto related =
        RelatedLink(answer.registry.document, {answer.registry.url, answer.registry.answeredUrl});
    if (related) {
        answer.registrarUrl = *related;
        try {
            answer.registrar = Fetch(network(), timeout, *related, answer.name, RdapOrigin::Named);
        } catch (const RdapError& error) {
            answer.registrarStopped = error.Kind() == RdapFailure::Stopped;
            answer.registrarFailure = answer.registrarStopped
                                          ? "The lookup was stopped before the registrar answered."
                                          : error.what();
        }
    }
    return answer;
}

const RdapStepPlace& RdapClient::LastPlace() const {
    return shared_->place;
}

void RdapClient::Stop() {
    shared_->guard.Stop();
}

void RdapClient::SetProgressHandler(ProgressHandler handler) {
    const std::lock_guard lock(shared_->progressMutex);
    shared_->progress = std::move(handler);
}

}  // namespace quenbrook
