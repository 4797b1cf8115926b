#include "RdapName.h"

#include <idn2.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "RdapError.h"
#include "SingleByteText.h"
#include "Trim.h"

namespace quenbrook {

namespace {

[[noreturn]] void Refuse(std::string_view name, const std::string& why) {
    throw RdapError(
        RdapFailure::InvalidName,
        "\"" + ToSingleByte(name) + "\" is not a domain name RDAP can look up: " + why + ".");
}

}  // namespace

std::string RdapQueryName(std::string_view typed) {
    std::string name(TrimControls(typed));
    if (name.empty()) {
        throw RdapError(RdapFailure::InvalidName, "No domain name was given.");
    }
    const std::string given = name;
    if (name.back() == '.') {
        name.pop_back();
    }
    if (name.empty() || name.front() == '.' || name.find("..") != std::string::npos) {
        Refuse(given, "it has an empty label");
    }
    char* converted = nullptr;
    const int rc = idn2_to_ascii_8z(name.c_str(), &converted,
                                    IDN2_NONTRANSITIONAL | IDN2_USE_STD3_ASCII_RULES);
    const std::unique_ptr<char, decltype(&idn2_free)> owned(converted, &idn2_free);
    if (rc != IDN2_OK) {
        Refuse(given, idn2_strerror(rc));
    }
    std::string ascii(converted);
    std::transform(ascii.begin(), ascii.end(), ascii.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ascii;
}

}  // namespace quenbrook
