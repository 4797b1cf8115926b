#include "address/IpPrefix.h"

#include <arpa/inet.h>
#include <sys/socket.h>

#include <charconv>

namespace quenbrook {

namespace {

// The mask of byte index's bits that lie inside a block of the length given.
std::uint8_t MaskOf(std::size_t index, unsigned length) {
    const std::size_t first = index * 8;
    if (length >= first + 8) {
        return 0xFF;
    }
    if (length <= first) {
        return 0;
    }
    return static_cast<std::uint8_t>(0xFF00U >> (length - first));
}

std::size_t ByteCount(IpFamily family) {
    return family == IpFamily::V4 ? 4 : 16;
}

}  // namespace

bool IpPrefix::Holds(const IpPrefix& other) const noexcept {
    if (other.family != family || other.length < length) {
        return false;
    }
    for (std::size_t i = 0; i < ByteCount(family); ++i) {
        const std::uint8_t mask = MaskOf(i, length);
        if ((bytes[i] & mask) != (other.bytes[i] & mask)) {
            return false;
        }
    }
    return true;
}

bool IpPrefix::HasHostBits() const noexcept {
    return Network() != *this;
}

IpPrefix IpPrefix::Network() const noexcept {
    IpPrefix network = *this;
    for (std::size_t i = 0; i < ByteCount(family); ++i) {
        network.bytes[i] = static_cast<std::uint8_t>(bytes[i] & MaskOf(i, length));
    }
    return network;
}

IpPrefix IpPrefix::Last() const noexcept {
    IpPrefix last = *this;
    for (std::size_t i = 0; i < ByteCount(family); ++i) {
        last.bytes[i] = static_cast<std::uint8_t>(bytes[i] | ~MaskOf(i, length));
    }
    last.length = Width();
    return last;
}

std::string IpPrefix::AddressText() const {
    char buffer[INET6_ADDRSTRLEN] = {};
    inet_ntop(family == IpFamily::V4 ? AF_INET : AF_INET6, bytes.data(), buffer, sizeof buffer);
    return buffer;
}

std::string IpPrefix::Text() const {
    std::string text = AddressText();
    if (!IsAddress()) {
        text += '/';
        text += std::to_string(length);
    }
    return text;
}

std::optional<IpPrefix> ParseIpAddress(std::string_view text, IpFamily family) {
    // inet_pton wants a terminated string; an address with a NUL inside is no address.
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    const std::string terminated(text);
    IpPrefix address;
    address.family = family;
    address.length = address.Width();
    if (inet_pton(family == IpFamily::V4 ? AF_INET : AF_INET6, terminated.c_str(),
                  address.bytes.data()) != 1) {
        return std::nullopt;
    }
    return address;
}

std::optional<IpPrefix> ParseIpPrefix(std::string_view text) {
    const std::size_t slash = text.find('/');
    const IpFamily family =
        text.substr(0, slash).find(':') == std::string_view::npos ? IpFamily::V4 : IpFamily::V6;
    std::optional<IpPrefix> prefix = ParseIpAddress(text.substr(0, slash), family);
    if (!prefix || slash == std::string_view::npos) {
        return prefix;
    }
    const std::string_view digits = text.substr(slash + 1);
    if (digits.empty() || (digits.size() > 1 && digits.front() == '0')) {
        return std::nullopt;
    }
    unsigned length = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), length);
    if (error != std::errc{} || end != digits.data() + digits.size() || length > prefix->Width()) {
        return std::nullopt;
    }
    prefix->length = length;
    return prefix;
}

}  // namespace quenbrook
