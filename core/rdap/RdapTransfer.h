#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "rdap/RdapSettings.h"
#include "rdap/RdapStepPlace.h"

namespace quenbrook {

struct RdapResponse {
    long status = 0;
    std::string body;
    std::string answeredUrl;  // after redirects
    std::string retryAfter;   // the header as sent, empty without one
};

// Where a GET's URL came from: made by the client from its settings and IANA's files, or
// named by a server's answer (the registrar's link). A named one is held to the rule that
// every redirect is held to (HopRefusal), on the address actually connected.
enum class RdapOrigin { Composed, Named };

// The HTTP GETs of one lookup, one after the other, on libcurl. They run on the multi interface,
// not curl_easy_perform, only because curl_multi_wakeup lets another thread end a wait at once;
// the easy interface looks at its abort callback about once a second while a server is silent.
class RdapTransfer {
public:
    using Report = std::function<void(RdapPhase, const std::string& host, std::uint64_t bytes)>;

    RdapTransfer(const RdapSettings& settings, Report report);
    ~RdapTransfer();
    RdapTransfer(const RdapTransfer&) = delete;
    RdapTransfer& operator=(const RdapTransfer&) = delete;

    // Plain http is allowed only for a URL that begins with it; redirects may never lead from
    // https to http. Returns any HTTP status with its body; throws RdapError for every failure
    // to get one (time-out, certificate, redirects, size, stop, ...), naming the host that
    // failed: after a redirect, the one it led to.
    RdapResponse Get(const std::string& url, std::chrono::milliseconds timeout, RdapPhase phase,
                     RdapOrigin origin = RdapOrigin::Composed);

    // From any thread: ends the running GET, and fails every later one, with Stopped.
    void RequestStop();

private:
    struct Progress;
    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user);
    static std::size_t Header(char* data, std::size_t size, std::size_t count, void* user);
    static int Xfer(void* user, std::int64_t, std::int64_t, std::int64_t, std::int64_t);

    const RdapSettings& settings_;
    Report report_;
    void* multi_ = nullptr;
    std::atomic<bool> stop_{false};
};

}  // namespace quenbrook
