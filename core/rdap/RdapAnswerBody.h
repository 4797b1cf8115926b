#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "rdap/RdapTransfer.h"

namespace quenbrook {

// A server's own words for the middle of a one-line message: single-byte, at most 300
// characters and "..." past them.
std::string RdapServerText(const std::string& utf8);

// ": <title. description>" of an RDAP error body (RFC 9083 section 6), in the server's words
// without their closing stops; empty when it has neither.
std::string RdapErrorDetail(const nlohmann::json& value);

// The parsed body of a response that is an answer. Throws RdapError for a 404 (NotFound: `host`
// has no RDAP record of `what`), a 429 (RateLimited, with the wait the server asks for), any
// other status outside 2xx (HttpStatus), each with the error body's words, and for a body that
// is not an RDAP JSON object (NotRdap). `host` is already in single-byte form.
nlohmann::json RdapAnswerBody(const RdapResponse& response, const std::string& host,
                              const std::string& what);

}  // namespace quenbrook
