/*
 * Works out which proxy libcurl would take from the environment for a URL, and returns it as host
 * or host:port for failure messages. EnvironmentProxyFor gets the URL's scheme and looks up the
 * proxy variables in a fixed order. It then checks the URL's host against no_proxy and cuts the
 * chosen proxy down to host and port with libcurl's URL parser. In no_proxy, addresses are matched
 * by network prefix and names by domain suffix. Each call reads the environment afresh; nothing is
 * kept between calls.
 */
#include "rdap/RdapProxy.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "rdap/RdapUrl.h"
#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

// An unset variable and one set to empty both read as empty, so either falls through to the next
// name.
std::string Variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? value : "";
}

// For https the order is https_proxy, HTTPS_PROXY, all_proxy, ALL_PROXY; for http the upper-case
// HTTP_PROXY is skipped.
std::string ProxyVariable(const std::string& scheme) {
    std::string proxy = Variable(scheme + "_proxy");
    // libcurl never reads HTTP_PROXY: a CGI program gets it from a request's "Proxy:" header.
    if (proxy.empty() && scheme != "http") {
        std::string upper = scheme + "_PROXY";
        for (char& c : upper) {
            c = UpperAsciiChar(c);
        }
        proxy = Variable(upper);
    }
    if (proxy.empty()) {
        proxy = Variable("all_proxy");
    }
    if (proxy.empty()) {
        proxy = Variable("ALL_PROXY");
    }
    return proxy;
}

// An address against "a.b.c.d/bits" or "x::y/bits", or an exact address without the bits.
bool AddressMatches(const std::string& host, int family, std::string_view token) {
    const std::size_t slash = token.find('/');
    const std::string network(token.substr(0, slash));
    std::array<unsigned char, 16> hostBytes{};
    std::array<unsigned char, 16> networkBytes{};
    if (inet_pton(family, host.c_str(), hostBytes.data()) != 1 ||
        inet_pton(family, network.c_str(), networkBytes.data()) != 1) {
        return false;
    }
    // With no "/bits" the whole address must match; "/0" matches every address of the family,
    // since the loop below never runs.
    const int size = family == AF_INET ? 4 : 16;
    int bits = size * 8;
    if (slash != std::string_view::npos) {
        const std::string_view digits = token.substr(slash + 1);
        // At most three digits keeps the sum from overflowing; more than 32 or 128 bits refuses
        // the token.
        if (digits.empty() || digits.size() > 3) {
            return false;
        }
        bits = 0;
        for (const char c : digits) {
            if (!IsAsciiDigit(c)) {
                return false;
            }
            bits = bits * 10 + (c - '0');
        }
        if (bits > size * 8) {
            return false;
        }
    }
    for (int i = 0; i < size && bits > 0; ++i, bits -= 8) {
        const auto mask = static_cast<unsigned char>(bits >= 8 ? 0xFF : 0xFF << (8 - bits));
        if ((hostBytes[static_cast<std::size_t>(i)] & mask) !=
            (networkBytes[static_cast<std::size_t>(i)] & mask)) {
            return false;
        }
    }
    return true;
}

// One leading and one trailing dot are ignored. "example.com" then matches "EXAMPLE.com" and
// "rdap.example.com", but not "badexample.com", because a dot must precede the suffix.
bool NameMatches(std::string_view host, std::string_view token) {
    if (!token.empty() && token.front() == '.') {
        token.remove_prefix(1);
    }
    if (!token.empty() && token.back() == '.') {
        token.remove_suffix(1);
    }
    if (token.empty() || token.size() > host.size()) {
        return false;
    }
    if (token.size() == host.size()) {
        return SameIgnoringAsciiCase(host, token);
    }
    return host[host.size() - token.size() - 1] == '.' &&
           SameIgnoringAsciiCase(host.substr(host.size() - token.size()), token);
}

// no_proxy wins over NO_PROXY. The brackets of "[::1]" and a trailing dot are stripped so the host
// can parse as an address.
bool Excluded(std::string host) {
    std::string list = Variable("no_proxy");
    if (list.empty()) {
        list = Variable("NO_PROXY");
    }
    if (list == "*") {
        return true;
    }
    if (host.size() > 1 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    if (!host.empty() && host.back() == '.') {
        host.pop_back();
    }
    std::array<unsigned char, 16> ignored{};
    // The family decides how every token is read: an address host is compared only as an address,
    // and a name host only as a name.
    const int family = inet_pton(AF_INET, host.c_str(), ignored.data()) == 1    ? AF_INET
                       : inet_pton(AF_INET6, host.c_str(), ignored.data()) == 1 ? AF_INET6
                                                                                : 0;
    const std::string_view rest(list);
    std::size_t at = 0;
    while (at < rest.size()) {
        // Tokens are split at commas, blanks and tabs; the empty tokens that runs of these leave
        // are skipped.
        const std::size_t end = rest.find_first_of(", \t", at);
        const std::string_view token = rest.substr(at, end - at);
        at = end == std::string_view::npos ? rest.size() : end + 1;
        if (token.empty()) {
            continue;
        }
        if (family != 0 ? AddressMatches(host, family, token) : NameMatches(host, token)) {
            return true;
        }
    }
    return false;
}

// Host and port of the proxy's URL, which may come without a scheme.
std::string Shown(const std::string& proxy) {
    // CURLU_GUESS_SCHEME lets "proxy:3128" parse without a scheme. Only host and port are read, so
    // user name and password never reach the message.
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle ||
        curl_url_set(handle.get(), CURLUPART_URL, proxy.c_str(), CURLU_GUESS_SCHEME) != CURLUE_OK) {
        return "given in the environment";
    }
    std::string shown;
    char* part = nullptr;
    if (curl_url_get(handle.get(), CURLUPART_HOST, &part, 0) == CURLUE_OK) {
        shown = part;
        curl_free(part);
    }
    // The port is added only when libcurl reports one for the URL.
    if (curl_url_get(handle.get(), CURLUPART_PORT, &part, 0) == CURLUE_OK) {
        shown += std::string(":") + part;
        curl_free(part);
    }
    return shown;
}

}  // namespace

std::string EnvironmentProxyFor(const std::string& url) {
    const std::string scheme = UrlScheme(url);
    // A URL with no scheme gets no proxy.
    const std::string proxy = scheme.empty() ? std::string() : ProxyVariable(scheme);
    if (proxy.empty() || Excluded(UrlHost(url))) {
        return {};
    }
    return Shown(proxy);
}

}  // namespace quenbrook
