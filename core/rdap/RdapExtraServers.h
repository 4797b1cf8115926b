#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rdap/BootstrapIndex.h"
#include "rdap/DnsLabelIndex.h"
#include "rdap/RdapBootstrap.h"

namespace quenbrook {

// RDAP servers that registries publish but IANA's bootstrap file does not list, in the built-in
// table's form: {"zone": "base URL", ...}, a zone being a TLD or a second-level zone such as
// br.com. Entries that are not a zone and an http(s) URL are left out; a text that is no such
// object gives an empty table.
DnsLabelIndex ParseRdapExtraServers(std::string_view json);

// The base URLs that serve a name: the closer fit of IANA's file and the extra table. Where both
// name the same zone, IANA's file wins; a zone of the extra table inside one of IANA's (br.com
// inside com) is run by another registry than its parent, whose server has no record of its
// names, so the extra table wins there. Empty when neither serves the name.
std::vector<std::string> RdapBaseUrlsFor(std::string_view name, const RdapBootstrap& iana,
                                         const BootstrapIndex& extra);

}  // namespace quenbrook
