#include "rdap/RdapFetch.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "rdap/RdapAnswerBody.h"
#include "rdap/RdapUrl.h"
#include "text/SingleByteText.h"

namespace quenbrook {

RdapRecord FetchRdapRecord(RdapTransfer& transfer, std::chrono::milliseconds timeout,
                           const std::string& url, const std::string& what, RdapOrigin origin) {
    RdapResponse response = transfer.Get(url, timeout, RdapPhase::Connecting, origin);
    nlohmann::json document =
        RdapAnswerBody(response, ToSingleByte(UrlHost(response.answeredUrl)), what);
    // Redirects never lead from https to http, but one from http may lead to https: the
    // request still went out in the clear.
    const bool plainHttp = UrlScheme(url) == "http" || UrlScheme(response.answeredUrl) == "http";
    return {url, std::move(response.answeredUrl), std::move(document), plainHttp};
}

std::vector<std::string> BasesToAsk(const std::vector<std::string>& listed) {
    std::vector<std::string> secure;
    std::copy_if(listed.begin(), listed.end(), std::back_inserter(secure),
                 [](const std::string& base) { return UrlScheme(base) == "https"; });
    return secure.empty() ? listed : secure;
}

std::string AnsweringHost(const RdapRecord& record) {
    return ToSingleByte(UrlHost(record.answeredUrl));
}

}  // namespace quenbrook
