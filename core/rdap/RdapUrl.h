#pragma once

#include <string>

namespace quenbrook {

// Parts of an absolute URL as libcurl's URL parser reads it, lower case; empty when the text
// is not such a URL.
std::string UrlScheme(const std::string& url);
std::string UrlHost(const std::string& url);

// <base>domain/<name>, with the "/" that RFC 9224 promises at the end of a base added where a
// server's file forgot it.
std::string RdapDomainUrl(std::string base, const std::string& name);

}  // namespace quenbrook
