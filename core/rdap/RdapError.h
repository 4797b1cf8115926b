#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace quenbrook {

enum class RdapFailure {
    Busy,         // another lookup of the same client is still running
    InvalidName,  // the name cannot be turned into an A-label name
    NoService,    // IANA's bootstrap file names no RDAP server for the TLD
    NotFound,     // 404: the server has no such domain
    RateLimited,  // 429: asked to slow down
    HttpStatus,   // any other status that is not an answer
    Certificate,  // the server's certificate is not trusted or is for another host
    Resolve,      // the server's name (or the proxy's) could not be resolved
    Connect,      // no connection, or no TLS session on it
    TimedOut,     // connect or whole-request time-out
    Redirect,     // too many redirects, or a redirect or link to a scheme or place not allowed
    Receive,      // the answer broke off
    TooLarge,     // the answer is past the size cap
    NotRdap,      // the answer is not an RDAP JSON object, or not even HTTP
    NotDomain,    // an RDAP object, but an error body or another class than a domain
    Library,      // the network library failed one of its own calls
    Stopped,      // Stop() or Shutdown() ended it
};

// Every way an RDAP lookup can fail. what() is one plain sentence for the user, already in the
// result area's single-byte form, so the window may show it as it is. It ends in one full stop
// however the server's own words that close it end. For RateLimited, RetryAfter() is the
// server's Retry-After header as sent (raw server text), or empty.
class RdapError : public std::runtime_error {
public:
    RdapError(RdapFailure kind, const std::string& message, std::string retryAfter = {})
        : std::runtime_error(EndSentence(message)),
          kind_(kind),
          retryAfter_(std::move(retryAfter)) {}

    RdapFailure Kind() const noexcept { return kind_; }
    const std::string& RetryAfter() const noexcept { return retryAfter_; }

private:
    // A run of two full stops becomes one, an ellipsis stays, and "!" or "?" needs none more.
    static std::string EndSentence(std::string text) {
        std::size_t stops = 0;
        while (!text.empty() && text.back() == '.') {
            text.pop_back();
            ++stops;
        }
        if (stops >= 3) {
            return text + "...";
        }
        if (!text.empty() && (text.back() == '!' || text.back() == '?')) {
            return text;
        }
        return text + ".";
    }

    RdapFailure kind_;
    std::string retryAfter_;
};

}  // namespace quenbrook
