#include "rdap/RdapName.h"

#include <idn2.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "rdap/RdapError.h"
#include "text/AsciiCase.h"
#include "text/SingleByteText.h"
#include "text/Trim.h"

namespace quenbrook {

namespace {

constexpr std::size_t kMaxNameLength = 253;
constexpr std::size_t kMaxLabelLength = 63;

[[noreturn]] void Refuse(std::string_view name, const std::string& why) {
    throw RdapError(
        RdapFailure::InvalidName,
        "\"" + ToSingleByte(name) + "\" is not a domain name RDAP can look up: " + why + ".");
}

// Letters, digits and inner hyphens only, no "--" where an ACE prefix would stand, and no
// label or name too long: libidn2 would return it lower-cased and nothing else, so the common
// case is spared its mapping and normalisation (a few microseconds of every lookup).
bool IsPlainAsciiName(std::string_view name) {
    if (name.size() > kMaxNameLength) {
        return false;
    }
    std::size_t labelStart = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != '.') {
            if (!IsAsciiAlnum(name[i]) && name[i] != '-') {
                return false;
            }
            continue;
        }
        const std::string_view label = name.substr(labelStart, i - labelStart);
        if (label.empty() || label.size() > kMaxLabelLength || label.front() == '-' ||
            label.back() == '-' || (label.size() >= 4 && label.substr(2, 2) == "--")) {
            return false;
        }
        labelStart = i + 1;
    }
    return true;
}

std::string ToAscii(const std::string& name, std::string_view given) {
    char* converted = nullptr;
    const int rc = idn2_to_ascii_8z(name.c_str(), &converted,
                                    IDN2_NONTRANSITIONAL | IDN2_USE_STD3_ASCII_RULES);
    const std::unique_ptr<char, decltype(&idn2_free)> owned(converted, &idn2_free);
    if (rc != IDN2_OK) {
        Refuse(given, idn2_strerror(rc));
    }
    return AsciiLower(converted);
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
    // With the STD3 rules libidn2 drops some ASCII characters it should refuse (a blank, "/",
    // "_" vanish), so that "exa mple.com" would ask for example.com: ASCII is checked first.
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x80 && !IsAsciiAlnum(c) && c != '-' && c != '.') {
            Refuse(given, "it holds a character other than letters, digits, hyphens and dots");
        }
    }
    const std::string ascii = IsPlainAsciiName(name) ? AsciiLower(name) : ToAscii(name, given);
    // libidn2 passes labels that are ASCII already through unchecked; the URL path needs them
    // to be letters, digits and inner hyphens as much as the converted ones.
    if (ascii.size() > kMaxNameLength) {
        Refuse(given, "it is longer than 253 characters");
    }
    std::size_t labelStart = 0;
    for (std::size_t i = 0; i <= ascii.size(); ++i) {
        if (i < ascii.size() && ascii[i] != '.') {
            const char c = ascii[i];
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) {
                Refuse(given, "it holds a character other than letters, digits, hyphens and dots");
            }
            continue;
        }
        const std::size_t length = i - labelStart;
        if (length == 0 || length > kMaxLabelLength) {
            Refuse(given, "a label is empty or longer than 63 characters");
        }
        if (ascii[labelStart] == '-' || ascii[i - 1] == '-') {
            Refuse(given, "a label begins or ends with a hyphen");
        }
        labelStart = i + 1;
    }
    return ascii;
}

}  // namespace quenbrook
