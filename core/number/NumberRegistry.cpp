#include "number/NumberRegistry.h"

#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

std::string WithoutFinalSlash(std::string url) {
    while (!url.empty() && url.back() == '/') {
        url.pop_back();
    }
    return url;
}

}  // namespace

std::vector<NumberRegistry> BuiltInNumberRegistries() {
    // ARIN's server takes a type flag before the query: "n" a network, "a" an AS number, and
    // "+" for the full record rather than a summary. The others read the plain address and
    // "AS<n>".
    return {
        {{"https://rdap.afrinic.net/rdap/", "http://rdap.afrinic.net/rdap/"},
         "whois.afrinic.net",
         "",
         "AS"},
        {{"https://rdap.apnic.net/"}, "whois.apnic.net", "", "AS"},
        {{"https://rdap.arin.net/registry/", "http://rdap.arin.net/registry/"},
         "whois.arin.net",
         "n + ",
         "a + "},
        {{"https://rdap.lacnic.net/rdap/"}, "whois.lacnic.net", "", "AS"},
        {{"https://rdap.db.ripe.net/"}, "whois.ripe.net", "", "AS"},
    };
}

const NumberRegistry* RegistryOfBase(const std::vector<NumberRegistry>& registries,
                                     const std::string& base) {
    const std::string asked = WithoutFinalSlash(base);
    for (const NumberRegistry& registry : registries) {
        for (const std::string& listed : registry.rdapBases) {
            if (SameIgnoringAsciiCase(WithoutFinalSlash(listed), asked)) {
                return &registry;
            }
        }
    }
    return nullptr;
}

}  // namespace quenbrook
