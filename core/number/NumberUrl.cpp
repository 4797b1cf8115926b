#include "number/NumberUrl.h"

namespace quenbrook {

namespace {

std::string Under(std::string_view base, std::string_view path) {
    std::string url(base);
    if (!url.ends_with('/')) {
        url += '/';
    }
    url += path;
    return url;
}

}  // namespace

std::string RdapIpUrl(std::string_view base, const IpPrefix& network) {
    return Under(base, "ip/" + network.Text());
}

std::string RdapAutnumUrl(std::string_view base, std::uint32_t asNumber) {
    return Under(base, "autnum/" + std::to_string(asNumber));
}

}  // namespace quenbrook
