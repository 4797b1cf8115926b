#pragma once

#include <string>
#include <string_view>

#include "rdap/RdapAnswer.h"
#include "rdap/RdapJson.h"

namespace quenbrook::test {

// A record as the renderer gets it, from a body parsed as the client parses one; a body that
// does not parse leaves the document null, which the renderer takes like any other value.
inline RdapRecord ParsedRdapRecord(const std::string& url, std::string_view body) {
    return {url, url, ParseRdapJson(body).value};
}

}  // namespace quenbrook::test
