/*
 * Accepts a referral host only as a lower-cased LDH name of at least two labels that cannot be
 * read as an address or as localhost. Any other input gives nullopt.
 */
#include "referral/ReferralHost.h"

#include <arpa/inet.h>

#include <cstddef>

#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

// DNS limits: 253 bytes for the name and 63 for a label.
constexpr std::size_t kMaxName = 253;
constexpr std::size_t kMaxLabel = 63;

bool IsLdhLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabel || label.front() == '-' || label.back() == '-') {
        return false;
    }
    for (const char c : label) {
        if (!IsAsciiAlnum(c) && c != '-') {
            return false;
        }
    }
    return true;
}

bool IsNumber(std::string_view label) {
    for (const char c : label) {
        if (!IsAsciiDigit(c)) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::optional<std::string> ReferralHost(std::string_view named) {
    if (named.empty() || named.size() > kMaxName) {
        return std::nullopt;
    }
    std::size_t labels = 0;
    std::string_view last;
    std::size_t at = 0;
    for (;;) {
        const std::size_t dot = named.find('.', at);
        // A trailing or doubled dot yields an empty label, which IsLdhLabel rejects.
        last = named.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at);
        if (!IsLdhLabel(last)) {
            return std::nullopt;
        }
        ++labels;
        if (dot == std::string_view::npos) {
            break;
        }
        at = dot + 1;
    }
    std::string host = AsciiLower(std::string(named));
    // inet_aton takes hex and octal parts ("0x7f.1") as an address, as the resolver would.
    in_addr address{};
    if (labels < 2 || IsNumber(last) || SameIgnoringAsciiCase(last, "localhost") ||
        inet_aton(host.c_str(), &address) != 0) {
        return std::nullopt;
    }
    return host;
}

}  // namespace quenbrook
