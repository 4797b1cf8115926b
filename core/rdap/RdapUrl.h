#pragma once

#include <string>
#include <vector>

namespace quenbrook {

// Parts of an absolute URL as libcurl's URL parser reads it, lower case; empty when the text
// is not such a URL.
std::string UrlScheme(const std::string& url);
std::string UrlHost(const std::string& url);
// The port, the scheme's own where none is written; 0 when the text is not such a URL.
unsigned UrlPort(const std::string& url);

// <base>domain/<name>, with the "/" that RFC 9224 promises at the end of a base added where a
// server's file forgot it.
std::string RdapDomainUrl(std::string base, const std::string& name);

// A service's base URLs as a table lists them, https ones first as RFC 9224 asks, whatever the
// table's order, then http ones; any other scheme left out.
std::vector<std::string> RdapServiceUrls(const std::vector<std::string>& listed);

}  // namespace quenbrook
