/*
 * Performs one HTTPS GET with libcurl's easy interface. The body is gathered by a write callback,
 * and the status and redirect target are read back from the handle afterwards. BareGet adds the
 * check for status 200 on top of BareRequest.
 */
#include "BareRdapGet.h"

#include <curl/curl.h>

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <utility>

namespace quenbrook::bench {

namespace {

// libcurl passes size * count bytes per chunk and treats any smaller return as an error, so the
// whole chunk is always reported as taken.
std::size_t Append(char* data, std::size_t size, std::size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

}  // namespace

BareAnswer BareRequest(const std::string& url, const std::string& caFile) {
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(),
                                                                   &curl_easy_cleanup);
    if (!easy) {
        throw std::runtime_error("curl_easy_init failed");
    }
    BareAnswer answer;
    curl_easy_setopt(easy.get(), CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy.get(), CURLOPT_CAINFO, caFile.c_str());
    // With CAPATH cleared, caFile is the only certificate source libcurl checks against.
    curl_easy_setopt(easy.get(), CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(easy.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(easy.get(), CURLOPT_WRITEDATA, &answer.body);
    const CURLcode result = curl_easy_perform(easy.get());
    if (result != CURLE_OK) {
        throw std::runtime_error("the bare GET of " + url +
                                 " failed: " + curl_easy_strerror(result));
    }
    // Reached only after a successful transfer; a 3xx answer also lands here because no redirect
    // is followed.
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &answer.status);
    char* redirect = nullptr;
    curl_easy_getinfo(easy.get(), CURLINFO_REDIRECT_URL, &redirect);
    // The redirect string belongs to the handle, so it is copied before the handle is cleaned up
    // on return.
    answer.location = redirect != nullptr ? redirect : "";
    return answer;
}

std::string BareGet(const std::string& url, const std::string& caFile) {
    BareAnswer answer = BareRequest(url, caFile);
    if (answer.status != 200) {
        throw std::runtime_error("the bare GET of " + url + " answered status " +
                                 std::to_string(answer.status));
    }
    return std::move(answer.body);
}

}  // namespace quenbrook::bench
