/*
 * Wraps libcurl's URL parser so that a URL's scheme, host and port are read, lower-cased, as
 * libcurl reads them. It also builds a domain query URL from a service base and orders a service's
 * bases by scheme. Each call parses the text afresh in its own handle.
 */
#include "rdap/RdapUrl.h"

#include <curl/curl.h>

#include <memory>
#include <string>
#include <utility>

#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

std::string Part(const std::string& url, CURLUPart part, unsigned flags = 0) {
    // curl_url_cleanup frees the handle on every return, the two early empty returns included.
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), &curl_url_cleanup);
    if (!handle || curl_url_set(handle.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return {};
    }
    char* value = nullptr;
    if (curl_url_get(handle.get(), part, &value, flags) != CURLUE_OK) {
        return {};
    }
    std::string text(value);
    curl_free(value);
    return AsciiLower(std::move(text));
}

}  // namespace

std::string UrlScheme(const std::string& url) {
    return Part(url, CURLUPART_SCHEME);
}

std::string UrlHost(const std::string& url) {
    return Part(url, CURLUPART_HOST);
}

unsigned UrlPort(const std::string& url) {
    const std::string port = Part(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    return port.empty() ? 0U : static_cast<unsigned>(std::stoul(port));
}

std::string RdapDomainUrl(std::string base, const std::string& name) {
    if (base.empty() || base.back() != '/') {
        base += '/';
    }
    return base + "domain/" + name;
}

std::vector<std::string> RdapServiceUrls(const std::vector<std::string>& listed) {
    std::vector<std::string> urls;
    // With scheme as the outer loop, every https base comes before every http one, whatever the
    // listed order.
    for (const char* scheme : {"https://", "http://"}) {
        for (const std::string& url : listed) {
            if (StartsWithIgnoringAsciiCase(url, scheme)) {
                urls.push_back(url);
            }
        }
    }
    return urls;
}

}  // namespace quenbrook
