#include "RdapBootstrap.h"

#include <algorithm>
#include <cctype>
#include <regex>

#include "AsciiCase.h"
#include "RdapBuiltInBootstrap.h"
#include "RdapJson.h"

namespace quenbrook {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// RFC 9224 writes the time as RFC 3339 in UTC. Anything else is not trusted to compare.
std::optional<std::string> PublicationKey(const std::string& publication) {
    static const std::regex kTime(R"(^(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d)(?:\.(\d+))?Z$)");
    std::smatch match;
    if (!std::regex_match(publication, match, kTime)) {
        return std::nullopt;
    }
    std::string fraction = match[2].str();
    fraction.resize(9, '0');
    return match[1].str() + fraction;
}

}  // namespace

std::optional<RdapBootstrap> RdapBootstrap::Parse(std::string_view json) {
    const RdapJsonResult parsed = ParseRdapJson(json);
    if (!parsed.problem.empty()) {
        return std::nullopt;
    }
    const nlohmann::json& root = parsed.value;
    const auto publication = root.find("publication");
    const auto services = root.find("services");
    if (publication == root.end() || !publication->is_string() || services == root.end() ||
        !services->is_array()) {
        return std::nullopt;
    }
    RdapBootstrap bootstrap;
    bootstrap.publication_ = publication->get<std::string>();
    const auto key = PublicationKey(bootstrap.publication_);
    if (!key) {
        return std::nullopt;
    }
    bootstrap.publicationKey_ = *key;
    for (const auto& service : *services) {
        if (!service.is_array() || service.size() < 2 || !service[0].is_array() ||
            !service[1].is_array()) {
            continue;
        }
        std::vector<std::string> urls;
        for (const auto& url : service[1]) {
            if (url.is_string() && StartsWithNoCase(url.get<std::string>(), "https://")) {
                urls.push_back(url.get<std::string>());
            }
        }
        // RFC 9224: https before http, whatever order the file gives.
        for (const auto& url : service[1]) {
            if (url.is_string() && StartsWithNoCase(url.get<std::string>(), "http://")) {
                urls.push_back(url.get<std::string>());
            }
        }
        if (urls.empty()) {
            continue;
        }
        for (const auto& label : service[0]) {
            if (label.is_string() && !label.get<std::string>().empty()) {
                bootstrap.services_.emplace(AsciiLower(label.get<std::string>()), urls);
            }
        }
    }
    if (bootstrap.services_.empty()) {
        return std::nullopt;
    }
    return bootstrap;
}

const RdapBootstrap& RdapBootstrap::BuiltIn() {
    // The built-in file is checked by the tests; were it ever broken, no TLD would be served.
    static const RdapBootstrap builtIn = Parse(BuiltInRdapBootstrap()).value_or(RdapBootstrap{});
    return builtIn;
}

bool RdapBootstrap::NewerThan(const RdapBootstrap& other) const {
    return publicationKey_ > other.publicationKey_;
}

std::vector<std::string> RdapBootstrap::BaseUrlsFor(std::string_view name) const {
    std::string_view rest = name;
    while (!rest.empty()) {
        const auto found = services_.find(std::string(rest));
        if (found != services_.end()) {
            return found->second;
        }
        const std::size_t dot = rest.find('.');
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    return {};
}

}  // namespace quenbrook
