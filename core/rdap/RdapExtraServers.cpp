/*
 * Reads the built-in table of extra RDAP servers from JSON and picks, for a name, between that
 * table and IANA's bootstrap by which one fits the name more closely.
 */
#include "rdap/RdapExtraServers.h"

#include <utility>

#include "rdap/RdapJson.h"
#include "rdap/RdapUrl.h"

namespace quenbrook {

// A parse problem or a top level that is no object gives an empty table. A value that is no
// string, or whose URL RdapServiceUrls turns down, leaves its zone out.
DnsLabelIndex ParseRdapExtraServers(std::string_view json) {
    DnsLabelIndex table;
    const RdapJsonResult parsed = ParseRdapJson(json);
    if (!parsed.value.is_object()) {
        return table;
    }
    for (const auto& [zone, url] : parsed.value.items()) {
        if (url.is_string()) {
            const std::vector<std::string> urls = RdapServiceUrls({url.get<std::string>()});
            if (!urls.empty()) {
                table.Add(zone, urls);
            }
        }
    }
    return table;
}

std::vector<std::string> RdapBaseUrlsFor(std::string_view name, const RdapBootstrap& iana,
                                         const BootstrapIndex& extra) {
    BootstrapMatch fromIana = iana.Find(name);
    BootstrapMatch fromExtra = extra.Find(name);
    // The comparison is strict, so on equal closeness, including neither serving the name, IANA's
    // URLs are returned.
    return fromExtra.closeness > fromIana.closeness ? std::move(fromExtra.urls)
                                                    : std::move(fromIana.urls);
}

}  // namespace quenbrook
