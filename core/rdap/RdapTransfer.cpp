#include "rdap/RdapTransfer.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <sys/socket.h>

#include <memory>
#include <mutex>
#include <vector>

#include "Version.h"
#include "lookup/FailureLines.h"
#include "rdap/RdapError.h"
#include "rdap/RdapHopRule.h"
#include "rdap/RdapProxy.h"
#include "rdap/RdapUrl.h"
#include "text/SingleByteText.h"

namespace quenbrook {

namespace {

// Kept up by libcurl's own timers; waking earlier costs nothing but a loop, later is never
// needed because Stop wakes the wait.
constexpr int kPollMs = 1'000;

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURLM* Multi(void* multi) {
    return static_cast<CURLM*>(multi);
}

std::string Seconds(std::chrono::milliseconds time) {
    return std::to_string((time.count() + 999) / 1000);
}

void CheckMulti(CURLMcode code) {
    if (code != CURLM_OK) {
        throw RdapError(RdapFailure::Library, std::string("The network library failed: ") +
                                                  curl_multi_strerror(code) + ".");
    }
}

// A failure on the way to the server through a proxy is the proxy's: its name, not the
// server's, tells the user where to look.
void ThrowIfProxyFailed(CURL* easy, CURLcode result, const std::string& url,
                        const std::string& host, const std::string& detail) {
    const std::string proxy = ToSingleByte(EnvironmentProxyFor(url));
    if (result == CURLE_COULDNT_RESOLVE_PROXY) {
        throw RdapError(RdapFailure::Resolve, "Could not find the address of the proxy " +
                                                  (proxy.empty() ? std::string("given") : proxy) +
                                                  ": " + detail + ".");
    }
    if (proxy.empty()) {
        return;
    }
    long tunnel = 0;
    if (curl_easy_getinfo(easy, CURLINFO_HTTP_CONNECTCODE, &tunnel) == CURLE_OK && tunnel != 0 &&
        (tunnel < 200 || tunnel > 299)) {
        throw RdapError(RdapFailure::Connect, "The proxy " + proxy + " refused the way to " + host +
                                                  " (HTTP status " + std::to_string(tunnel) + ").");
    }
    if (result == CURLE_COULDNT_CONNECT) {
        throw RdapError(RdapFailure::Connect,
                        "Could not connect to the proxy " + proxy + ": " + detail + ".");
    }
}

// The connections of one GET that a server's answer asked for: the whole GET when its URL was
// named by one, else those after its first redirect. libcurl hands each address it is about to
// connect to here, after resolving, so the rule holds for the address actually used.
struct HopCheck {
    CURL* easy;
    bool named;
    const std::vector<std::string>* permitted;
    // The last refused address's reason and the host it was for.
    std::string refusal;
    std::string refusedHost;
};

std::string EffectiveUrl(CURL* easy, const std::string& fallback) {
    const char* url = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &url);
    return url != nullptr && *url != '\0' ? std::string(url) : fallback;
}

long Redirects(CURL* easy) {
    long count = 0;
    curl_easy_getinfo(easy, CURLINFO_REDIRECT_COUNT, &count);
    return count;
}

// Through a proxy the socket goes to the proxy, which resolves the host itself: only the URL's
// host (an address written in it) and port can be judged then.
std::string Refusal(const HopCheck& check, const curl_sockaddr& address, const std::string& url) {
    if (!EnvironmentProxyFor(url).empty()) {
        return HopRefusal(UrlHost(url), UrlPort(url), *check.permitted);
    }
    char text[INET6_ADDRSTRLEN] = {};
    unsigned port = 0;
    if (address.family == AF_INET) {
        const auto& in = reinterpret_cast<const sockaddr_in&>(address.addr);
        inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
        port = ntohs(in.sin_port);
    } else if (address.family == AF_INET6) {
        const auto& in6 = reinterpret_cast<const sockaddr_in6&>(address.addr);
        inet_ntop(AF_INET6, &in6.sin6_addr, text, sizeof text);
        port = ntohs(in6.sin6_port);
    } else {
        return " over a kind of connection that is not the Internet's";
    }
    return HopRefusal(text, port, *check.permitted);
}

curl_socket_t OpenSocket(void* user, curlsocktype purpose, curl_sockaddr* address) {
    auto& check = *static_cast<HopCheck*>(user);
    if (purpose == CURLSOCKTYPE_IPCXN && (check.named || Redirects(check.easy) > 0)) {
        const std::string url = EffectiveUrl(check.easy, {});
        if (std::string refusal = Refusal(check, *address, url); !refusal.empty()) {
            check.refusal = std::move(refusal);
            check.refusedHost = ToSingleByte(UrlHost(url));
            return CURL_SOCKET_BAD;
        }
    }
    return socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

}  // namespace

struct RdapTransfer::Progress {
    RdapTransfer* transfer;
    std::string host;
    std::size_t limit;
    std::string body;
    bool tooLarge = false;
    bool answering = false;
};

RdapTransfer::RdapTransfer(const RdapSettings& settings, Report report)
    : settings_(settings), report_(std::move(report)) {
    GlobalInit();
    multi_ = curl_multi_init();
    if (multi_ == nullptr) {
        throw RdapError(RdapFailure::Library, "The network library could not be started.");
    }
}

RdapTransfer::~RdapTransfer() {
    curl_multi_cleanup(Multi(multi_));
}

void RdapTransfer::RequestStop() {
    stop_ = true;
    // A wake-up that fails needs nothing more: the wait still ends at its next poll, which
    // looks at the flag.
    static_cast<void>(curl_multi_wakeup(Multi(multi_)));
}

std::size_t RdapTransfer::Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto& progress = *static_cast<Progress*>(user);
    const std::size_t bytes = size * count;
    if (progress.body.size() + bytes > progress.limit) {
        progress.tooLarge = true;
        return 0;
    }
    progress.body.append(data, bytes);
    if (progress.transfer->report_) {
        progress.transfer->report_(RdapPhase::Receiving, progress.host, progress.body.size());
    }
    return bytes;
}

std::size_t RdapTransfer::Header(char* /*data*/, std::size_t size, std::size_t count, void* user) {
    auto& progress = *static_cast<Progress*>(user);
    if (!progress.answering) {
        progress.answering = true;
        if (progress.transfer->report_) {
            progress.transfer->report_(RdapPhase::Receiving, progress.host, 0);
        }
    }
    return size * count;
}

int RdapTransfer::Xfer(void* user, std::int64_t, std::int64_t, std::int64_t, std::int64_t) {
    return static_cast<Progress*>(user)->transfer->stop_ ? 1 : 0;
}

RdapResponse RdapTransfer::Get(const std::string& url, std::chrono::milliseconds timeout,
                               RdapPhase phase, RdapOrigin origin) {
    Progress progress{this, UrlHost(url), settings_.answerLimit, {}};
    std::string host = ToSingleByte(progress.host.empty() ? url : progress.host);
    if (stop_) {
        throw RdapError(RdapFailure::Stopped, kLookupStopped);
    }
    if (report_) {
        report_(phase, progress.host, 0);
    }

    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> owned(curl_easy_init(),
                                                                    &curl_easy_cleanup);
    CURL* easy = owned.get();
    const std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(
        curl_slist_append(nullptr, "Accept: application/rdap+json, application/json;q=0.9"),
        &curl_slist_free_all);
    if (easy == nullptr || !headers) {
        throw RdapError(RdapFailure::Library, "The network library could not be started.");
    }
    const char* protocols = UrlScheme(url) == "http" ? "http,https" : "https";
    const std::string agent = std::string("Quenbrook/") + kVersion;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(easy, CURLOPT_USERAGENT, agent.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(settings_.connectTimeout.count()));
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE,
                     static_cast<curl_off_t>(settings_.answerLimit));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) {
        // Only the given CAs: the system's folder of certificates would otherwise still count.
        curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
        curl_easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &RdapTransfer::Write);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &progress);
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &RdapTransfer::Header);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &progress);
    curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &RdapTransfer::Xfer);
    curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &progress);
    HopCheck hops{easy, origin == RdapOrigin::Named, &settings_.permittedHops, {}, {}};
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, &OpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, &hops);
    // A name server that never answers holds the threaded resolver's getaddrinfo for as long
    // as the system's resolver waits. Without this, taking the handle out of the multi (at a
    // stop, a time-out or the end) joins that thread and so waits for it too; with it, the
    // thread is left to end on its own.
    curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);

    CheckMulti(curl_multi_add_handle(Multi(multi_), easy));
    struct Remove {
        CURLM* multi;
        CURL* easy;
        // Removing fails only for a handle that is not in the multi, which this one is; the
        // easy handle's cleanup right after would take it out anyway.
        ~Remove() { static_cast<void>(curl_multi_remove_handle(multi, easy)); }
    } remove{Multi(multi_), easy};
    CURLcode result = CURLE_OK;
    for (;;) {
        int running = 0;
        CheckMulti(curl_multi_perform(Multi(multi_), &running));
        int queued = 0;
        if (const CURLMsg* message = curl_multi_info_read(Multi(multi_), &queued);
            message != nullptr && message->msg == CURLMSG_DONE) {
            result = message->data.result;
            break;
        }
        if (stop_) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        CheckMulti(curl_multi_poll(Multi(multi_), nullptr, 0, kPollMs, nullptr));
    }

    const std::string detail = ToSingleByte(error[0] != '\0' ? error : curl_easy_strerror(result));
    if (!hops.refusal.empty() && result == CURLE_COULDNT_CONNECT) {
        throw RdapError(
            RdapFailure::Redirect,
            (hops.named && Redirects(easy) == 0 ? "The link leads to " : host + " redirected to ") +
                hops.refusedHost + hops.refusal + "; not followed.");
    }
    // After a redirect the failure is the server's that it led to.
    const std::string reached = EffectiveUrl(easy, url);
    const std::string asked = host;
    if (Redirects(easy) > 0 && !UrlHost(reached).empty()) {
        host = ToSingleByte(UrlHost(reached));
    }
    if (result != CURLE_OK && result != CURLE_ABORTED_BY_CALLBACK) {
        ThrowIfProxyFailed(easy, result, reached, host, detail);
    }
    switch (result) {
        case CURLE_OK:
            break;
        case CURLE_ABORTED_BY_CALLBACK:
            throw RdapError(RdapFailure::Stopped, kLookupStopped);
        case CURLE_COULDNT_RESOLVE_HOST:
            throw RdapError(RdapFailure::Resolve,
                            "Could not find the address of " + host + ": " + detail + ".");
        case CURLE_COULDNT_CONNECT:
        case CURLE_SSL_CONNECT_ERROR:
            throw RdapError(RdapFailure::Connect,
                            "Could not connect to " + host + ": " + detail + ".");
        case CURLE_OPERATION_TIMEDOUT:
            throw RdapError(RdapFailure::TimedOut,
                            host + " did not answer within " + Seconds(timeout) + " seconds.");
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
            throw RdapError(RdapFailure::Certificate,
                            "The certificate of " + host + " is not trusted: " + detail + ".");
        case CURLE_TOO_MANY_REDIRECTS:
            throw RdapError(RdapFailure::Redirect, asked + " redirected more than " +
                                                       std::to_string(settings_.maxRedirects) +
                                                       " times; not followed further.");
        case CURLE_UNSUPPORTED_PROTOCOL:
            // The scheme of the URL reached is allowed: it was the answer, an SSH banner or
            // HTTP/0.9's bare body, that libcurl would not read as HTTP.
            if (const std::string scheme = UrlScheme(reached);
                scheme == "https" || (scheme == "http" && UrlScheme(url) == "http")) {
                throw RdapError(RdapFailure::NotRdap,
                                host + " answered with something that is not HTTP.");
            }
            throw RdapError(RdapFailure::Redirect,
                            asked + " redirected to an address that is not " +
                                (std::string(protocols) == "https" ? "https" : "http or https") +
                                "; not followed.");
        case CURLE_OUT_OF_MEMORY: {
            // libcurl refuses a header line past its limit (100 KiB) with this code and no
            // message. After the request went out and before any body, that is what it means:
            // a real shortage of memory in those few kilobytes is the far smaller chance.
            long requestBytes = 0;
            curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestBytes);
            if (requestBytes > 0 && progress.body.empty()) {
                throw RdapError(RdapFailure::TooLarge,
                                host + " sent a header line too long to read.");
            }
            throw RdapError(RdapFailure::Library, "The network library ran out of memory.");
        }
        case CURLE_FILESIZE_EXCEEDED:
            throw RdapError(RdapFailure::TooLarge, "The answer from " + host + " is larger than " +
                                                       std::to_string(settings_.answerLimit) +
                                                       " bytes.");
        default:
            if (progress.tooLarge) {
                throw RdapError(RdapFailure::TooLarge,
                                "The answer from " + host + " is larger than " +
                                    std::to_string(settings_.answerLimit) + " bytes.");
            }
            throw RdapError(RdapFailure::Receive,
                            "The answer from " + host + " broke off: " + detail + ".");
    }

    RdapResponse response;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.status);
    const char* answered = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &answered);
    response.answeredUrl = answered != nullptr ? answered : url;
    curl_header* retry = nullptr;
    if (curl_easy_header(easy, "Retry-After", 0, CURLH_HEADER, -1, &retry) == CURLHE_OK) {
        response.retryAfter = retry->value;
    }
    response.body = std::move(progress.body);
    return response;
}

}  // namespace quenbrook
