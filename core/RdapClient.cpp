#include "RdapClient.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "AsciiCase.h"
#include "RdapBootstrap.h"
#include "RdapError.h"
#include "RdapJson.h"
#include "RdapName.h"
#include "RdapTransfer.h"
#include "RdapUrl.h"
#include "SingleByteText.h"

namespace quenbrook {

namespace {

// A server's own words in a one-line message are kept short.
constexpr std::size_t kServerTextLimit = 300;

std::string ServerText(const std::string& utf8) {
    std::string text = ToSingleByte(utf8);
    if (text.size() > kServerTextLimit) {
        text.resize(kServerTextLimit);
        text += "...";
    }
    return text;
}

// The title and description of an RDAP error body (RFC 9083 section 6), where it has them.
std::string ErrorDetail(const std::string& body) {
    const RdapJsonResult parsed = ParseRdapJson(body);
    if (!parsed.problem.empty()) {
        return {};
    }
    std::string detail;
    const auto title = parsed.value.find("title");
    if (title != parsed.value.end() && title->is_string()) {
        detail = title->get<std::string>();
    }
    const auto description = parsed.value.find("description");
    if (description != parsed.value.end() && description->is_array()) {
        for (const auto& line : *description) {
            if (line.is_string() && !line.get<std::string>().empty()) {
                detail += (detail.empty()         ? ""
                           : detail.back() == '.' ? " "
                                                  : ". ") +
                          line.get<std::string>();
            }
        }
    }
    return detail.empty() ? std::string() : ": " + ServerText(detail);
}

std::string RetryAdvice(const std::string& retryAfter) {
    if (retryAfter.empty()) {
        return "it gives no time to wait";
    }
    if (std::all_of(retryAfter.begin(), retryAfter.end(),
                    [](unsigned char c) { return std::isdigit(c) != 0; })) {
        return "it asks to wait " + ServerText(retryAfter) + " seconds";
    }
    return "it asks to wait until " + ServerText(retryAfter);
}

struct Fetched {
    RdapRecord record;
    nlohmann::json value;
};

// The registrar's record: the first related link that is an RDAP domain URL over https and not
// one this lookup has asked already (some registries link to themselves).
std::optional<std::string> RelatedLink(const nlohmann::json& registry,
                                       const std::vector<std::string>& asked) {
    const auto links = registry.find("links");
    if (links == registry.end() || !links->is_array()) {
        return std::nullopt;
    }
    for (const auto& link : *links) {
        if (!link.is_object()) {
            continue;
        }
        const auto rel = link.find("rel");
        const auto href = link.find("href");
        const auto type = link.find("type");
        if (rel == link.end() || !rel->is_string() ||
            AsciiLower(rel->get<std::string>()) != "related" || href == link.end() ||
            !href->is_string()) {
            continue;
        }
        const std::string url = href->get<std::string>();
        const bool rdapType =
            type != link.end() && type->is_string() &&
            AsciiLower(type->get<std::string>()).starts_with("application/rdap+json");
        const bool domainPath = AsciiLower(url).find("/domain/") != std::string::npos;
        if (!(rdapType || domainPath) || UrlScheme(url) != "https") {
            continue;
        }
        const bool seen = std::any_of(asked.begin(), asked.end(), [&](const std::string& other) {
            return AsciiLower(other) == AsciiLower(url);
        });
        if (!seen) {
            return url;
        }
    }
    return std::nullopt;
}

}  // namespace

struct RdapClient::Shared {
    RdapSettings settings;
    mutable std::mutex mutex;
    ProgressHandler progress;
    RdapTransfer* running = nullptr;
    bool shutDown = false;
    // Touched only by the one lookup that runs; the mutex taken at its start and end orders
    // the lookups one after another.
    bool bootstrapAsked = false;
    std::optional<RdapBootstrap> live;
};

namespace {

class Run {
public:
    Run(const RdapSettings& settings, RdapTransfer& transfer)
        : settings_(settings), transfer_(transfer) {}

    Fetched Fetch(const std::string& url, const std::string& name) {
        RdapResponse response = transfer_.Get(url, settings_.requestTimeout, RdapPhase::Connecting);
        const std::string host = ToSingleByte(UrlHost(response.answeredUrl));
        if (response.status == 404) {
            throw RdapError(RdapFailure::NotFound, host + " has no RDAP record of " + name +
                                                       " (404)" + ErrorDetail(response.body) + ".");
        }
        if (response.status == 429) {
            throw RdapError(RdapFailure::RateLimited, host + " is limiting requests (429); " +
                                                          RetryAdvice(response.retryAfter) + ".");
        }
        if (response.status < 200 || response.status > 299) {
            throw RdapError(RdapFailure::HttpStatus, host + " answered with HTTP status " +
                                                         std::to_string(response.status) +
                                                         ErrorDetail(response.body) + ".");
        }
        RdapJsonResult parsed = ParseRdapJson(response.body);
        if (!parsed.problem.empty()) {
            throw RdapError(RdapFailure::NotRdap, "The answer from " + host +
                                                      " is not RDAP JSON: " + parsed.problem + ".");
        }
        return {{url, response.answeredUrl, std::move(response.body)}, std::move(parsed.value)};
    }

private:
    const RdapSettings& settings_;
    RdapTransfer& transfer_;
};

}  // namespace

RdapClient::RdapClient(RdapSettings settings) : shared_(std::make_shared<Shared>()) {
    shared_->settings = std::move(settings);
}

RdapClient::~RdapClient() = default;

RdapAnswer RdapClient::QueryRdap(const std::string& domain) {
    Shared& shared = *shared_;
    std::optional<RdapTransfer> transfer;
    {
        const std::lock_guard lock(shared.mutex);
        if (shared.shutDown) {
            throw RdapError(RdapFailure::Stopped, "The lookup was stopped.");
        }
        if (shared.running != nullptr) {
            throw RdapError(RdapFailure::Busy, "Another RDAP lookup is still running.");
        }
        ProgressHandler progress = shared.progress;
        transfer.emplace(shared.settings,
                         [progress](RdapPhase phase, const std::string& host, std::uint64_t bytes) {
                             if (progress) {
                                 progress(RdapProgress{phase, host, bytes});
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

    RdapAnswer answer;
    answer.name = RdapQueryName(domain);

    if (!shared.bootstrapAsked) {
        try {
            const RdapResponse response =
                transfer->Get(shared.settings.bootstrapUrl, shared.settings.bootstrapTimeout,
                              RdapPhase::Bootstrap);
            if (response.status == 200) {
                auto live = RdapBootstrap::Parse(response.body);
                if (live && live->NewerThan(RdapBootstrap::BuiltIn())) {
                    shared.live = std::move(live);
                }
            }
        } catch (const RdapError& error) {
            // A stopped lookup has not really asked: the next one tries again.
            if (error.Kind() == RdapFailure::Stopped) {
                throw;
            }
        }
        shared.bootstrapAsked = true;
    }
    const RdapBootstrap& bootstrap = shared.live ? *shared.live : RdapBootstrap::BuiltIn();
    const std::vector<std::string> bases = bootstrap.BaseUrlsFor(answer.name);
    if (bases.empty()) {
        const std::size_t dot = answer.name.rfind('.');
        const std::string tld =
            dot == std::string::npos ? answer.name : answer.name.substr(dot + 1);
        throw RdapError(RdapFailure::NoService, "IANA lists no RDAP service for ." + tld +
                                                    "; the WHOIS server list may still serve it.");
    }

    Run run(shared.settings, *transfer);
    Fetched registry = run.Fetch(RdapDomainUrl(bases.front(), answer.name), answer.name);
    answer.registry = std::move(registry.record);

    const auto related =
        RelatedLink(registry.value, {answer.registry.url, answer.registry.answeredUrl});
    if (related) {
        answer.registrarUrl = *related;
        try {
            answer.registrar = run.Fetch(*related, answer.name).record;
        } catch (const RdapError& error) {
            answer.registrarFailure = error.what();
        }
    }
    return answer;
}

void RdapClient::Stop() {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->running != nullptr) {
        shared_->running->RequestStop();
    }
}

void RdapClient::Shutdown() {
    const std::lock_guard lock(shared_->mutex);
    shared_->shutDown = true;
    if (shared_->running != nullptr) {
        shared_->running->RequestStop();
    }
}

bool RdapClient::Running() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->running != nullptr;
}

void RdapClient::SetProgressHandler(ProgressHandler handler) {
    const std::lock_guard lock(shared_->mutex);
    shared_->progress = std::move(handler);
}

}  // namespace quenbrook
