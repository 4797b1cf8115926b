/*
 * Turns an RDAP HTTP response into its parsed JSON body or into an RdapError with a one-line
 * message. That message names the host and the status and, where the error body is RDAP JSON, the
 * server's own title and description. Server words pass through RdapServerText before they enter a
 * sentence, which makes them single-byte and bounded in length.
 */
#include "rdap/RdapAnswerBody.h"

#include <algorithm>

#include "rdap/RdapError.h"
#include "rdap/RdapJson.h"
#include "text/AsciiCase.h"
#include "text/SingleByteText.h"

namespace quenbrook {

namespace {

// A server's own words in a one-line message are kept short.
constexpr std::size_t kServerTextLimit = 300;

// Server words go in the middle of a sentence of ours: their own closing stops would double.
std::string WithoutFinalStops(std::string text) {
    // Removes every trailing '.', so "done..." becomes "done".
    while (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

}  // namespace

std::string RdapServerText(const std::string& utf8) {
    std::string text = ToSingleByte(utf8);
    // The limit counts the single-byte text, so with "..." added the result is at most 303
    // characters.
    if (text.size() > kServerTextLimit) {
        text.resize(kServerTextLimit);
        text += "...";
    }
    return text;
}

// The title and description of an RDAP error body (RFC 9083 section 6), where it has them, as
// ": <words>"; empty without.
std::string RdapErrorDetail(const nlohmann::json& value) {
    std::string detail;
    const auto title = value.find("title");
    if (title != value.end() && title->is_string()) {
        detail = title->get<std::string>();
    }
    const auto description = value.find("description");
    if (description != value.end() && description->is_array()) {
        for (const auto& line : *description) {
            if (line.is_string() && !line.get<std::string>().empty()) {
                // Lines are joined by ". " unless the text so far ends in a stop, where one space
                // does. Title "Not found" and description ["No such domain."] give "Not found. No
                // such domain.", and the final stop is dropped below. Empty lines and lines that
                // are not strings are skipped.
                detail += (detail.empty()         ? ""
                           : detail.back() == '.' ? " "
                                                  : ". ") +
                          line.get<std::string>();
            }
        }
    }
    return detail.empty() ? std::string() : ": " + WithoutFinalStops(RdapServerText(detail));
}

namespace {

std::string ErrorDetail(const std::string& body) {
    const RdapJsonResult parsed = ParseRdapJson(body);
    // A body that does not parse as RDAP JSON adds nothing, and the message stands without it.
    return parsed.problem.empty() ? RdapErrorDetail(parsed.value) : std::string();
}

std::string RetryAdvice(const std::string& retryAfter) {
    if (retryAfter.empty()) {
        return "it gives no time to wait";
    }
    // All digits, as "120", is read as a count of seconds; anything else is shown as a time to
    // wait until. The empty case is caught first, since all_of holds on an empty string.
    if (std::all_of(retryAfter.begin(), retryAfter.end(), IsAsciiDigit)) {
        return "it asks to wait " + RdapServerText(retryAfter) + " seconds";
    }
    return "it asks to wait until " + RdapServerText(retryAfter);
}

}  // namespace

nlohmann::json RdapAnswerBody(const RdapResponse& response, const std::string& host,
                              const std::string& what) {
    // Checked in this order: 404, then 429, then any other status outside 200..299; only a 2xx
    // body is parsed as the answer.
    if (response.status == 404) {
        throw RdapError(RdapFailure::NotFound, host + " has no RDAP record of " + what + " (404)" +
                                                   ErrorDetail(response.body) + ".");
    }
    if (response.status == 429) {
        throw RdapError(RdapFailure::RateLimited,
                        host + " is limiting requests (429)" + ErrorDetail(response.body) + "; " +
                            RetryAdvice(response.retryAfter) + ".",
                        response.retryAfter);
    }
    if (response.status < 200 || response.status > 299) {
        throw RdapError(RdapFailure::HttpStatus, host + " answered with HTTP status " +
                                                     std::to_string(response.status) +
                                                     ErrorDetail(response.body) + ".");
    }
    RdapJsonResult parsed = ParseRdapJson(response.body);
    if (!parsed.problem.empty()) {
        throw RdapError(RdapFailure::NotRdap,
                        "The answer from " + host + " is not RDAP JSON: " + parsed.problem + ".");
    }
    return std::move(parsed.value);
}

}  // namespace quenbrook
