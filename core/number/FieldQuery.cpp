/*
 * Sorts the lookup field into a name, an IP network, an AS number, or a refusal that carries one
 * line to show. ReadField trims the field and refuses control characters. For non-ASCII text it
 * first tries the UTS 46 mapped form, then reads the text by its characters alone. The number
 * readers parse the text, then check host bits, IPv4-mapped IPv6 and reserved ranges, and give
 * canonical text. Every refusal goes through Refused, which echoes at most 80 bytes of the field.
 */
#include "number/FieldQuery.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <string>
#include <utility>

#include "address/ReservedNumbers.h"
#include "rdap/RdapName.h"
#include "text/AsciiCase.h"
#include "text/QueryLine.h"
#include "text/SingleByteText.h"
#include "text/Trim.h"

namespace quenbrook {

namespace {

constexpr std::string_view kIpv4Expected =
    "expected an IPv4 address such as 192.0.2.1 (four numbers from 0 to 255, no leading zeros) "
    "or a block such as 192.0.2.0/24";
constexpr std::string_view kIpv6Expected =
    "expected an IPv6 address such as 2001:db8::1 or a block such as 2001:db8::/32";
constexpr std::string_view kAsExpected =
    "expected an AS number from 0 to 4294967295 without leading zeros, such as AS64500";

// Empty text fails, so a bare "AS" or an empty field is never read as a number and ends as a name.
bool AllOf(std::string_view text, bool (*allowed)(char)) {
    if (text.empty()) {
        return false;
    }
    for (const char c : text) {
        if (!allowed(c)) {
            return false;
        }
    }
    return true;
}

bool IsIpv4Char(char c) {
    return IsAsciiDigit(c) || c == '.' || c == '/';
}

// How much of the field a refusal repeats: enough to see what was read, and the line stays one
// line however much was pasted.
constexpr std::size_t kFieldShown = 80;

// query.text keeps the whole field; only the line is cut. Example: a 100-byte paste shows its
// first 80 bytes, then "...", then the reason and a full stop.
FieldQuery Refused(FieldKind kind, std::string_view field, std::string_view why) {
    FieldQuery query;
    query.kind = kind;
    query.text = std::string(field);
    const bool cut = field.size() > kFieldShown;
    query.line = ToSingleByte(field.substr(0, kFieldShown)) + (cut ? "..." : "") + " " +
                 std::string(why) + ".";
    return query;
}

FieldQuery Malformed(std::string_view field, std::string_view expected) {
    return Refused(FieldKind::Malformed, field,
                   "is not something to look up: " + std::string(expected));
}

FieldQuery Special(std::string_view field, const ReservedRange& range) {
    return Refused(FieldKind::Special, field,
                   "lies in " + range.range + ", " + range.purpose +
                       ", which no registry holds: nothing was asked");
}

// ::ffff:a.b.c.d names a.b.c.d, which the registries know only in its own form.
std::optional<IpPrefix> MappedIpv4(const IpPrefix& address) {
    // Ten zero bytes and then 0xFF 0xFF, checked on full addresses only, so a block such as
    // ::ffff:0:0/96 goes on to the reserved-range check.
    constexpr std::array<std::uint8_t, 12> kMapped = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    if (address.family != IpFamily::V6 || !address.IsAddress() ||
        !std::equal(kMapped.begin(), kMapped.end(), address.bytes.begin())) {
        return std::nullopt;
    }
    IpPrefix ipv4;
    ipv4.length = 32;
    std::copy(address.bytes.begin() + 12, address.bytes.end(), ipv4.bytes.begin());
    return ipv4;
}

FieldQuery Network(std::string_view field) {
    // The colon only picks which example the refusal quotes; ParseIpPrefix decides whether the
    // text is valid.
    const bool six = field.find(':') != std::string_view::npos;
    const std::string_view expected = six ? kIpv6Expected : kIpv4Expected;
    const std::optional<IpPrefix> prefix = ParseIpPrefix(field);
    if (!prefix) {
        return Malformed(field, expected);
    }
    if (prefix->HasHostBits()) {
        return Malformed(field, "bits are set past the /" + std::to_string(prefix->length) +
                                    "; the block is " + prefix->Network().Text() +
                                    " and the address " + prefix->AddressText());
    }
    if (const auto mapped = MappedIpv4(*prefix)) {
        return Refused(FieldKind::Special, field,
                       "is the IPv4 address " + mapped->Text() +
                           " written as IPv6 (RFC 4291): look up " + mapped->Text() + " itself");
    }
    if (const auto special = ReservedIpRange(*prefix)) {
        return Special(field, *special);
    }
    FieldQuery query;
    query.kind = FieldKind::Network;
    query.network = *prefix;
    query.text = prefix->Text();
    return query;
}

FieldQuery AsNumber(std::string_view field, std::string_view digits) {
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // "0" alone passes, but "064500" is refused; from_chars fails on a value past 4294967295, so
    // that value is refused too.
    if (error != std::errc{} || end != digits.data() + digits.size() ||
        (digits.size() > 1 && digits.front() == '0')) {
        return Malformed(field, kAsExpected);
    }
    if (const auto special = ReservedAsNumber(number)) {
        return Special(field, *special);
    }
    FieldQuery query;
    query.kind = FieldKind::AsNumber;
    query.asNumber = number;
    query.text = "AS" + std::to_string(number);
    return query;
}

// Only lowercase hex letters count here. The test guards only the mapped text.
bool IsIpv6Char(char c) {
    return IsAsciiDigit(c) || (c >= 'a' && c <= 'f') || c == ':' || c == '.' || c == '/';
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Which number the text is written as, by its characters alone; nothing for a name.
std::optional<FieldQuery> ReadNumber(std::string_view text) {
    // Order matters: digits alone also pass IsIpv4Char, so the AS tests must come first, and
    // "64500" is read as an AS number rather than an IPv4 address.
    if (text.find(':') != std::string_view::npos) {
        return Network(text);
    }
    if (AllOf(text, IsAsciiDigit)) {
        return AsNumber(text, text);
    }
    // "as64500" and "AS64500" both parse the digits after the prefix, while a refusal quotes the
    // whole text.
    if (StartsWithIgnoringAsciiCase(text, "as") && AllOf(text.substr(2), IsAsciiDigit)) {
        return AsNumber(text, text.substr(2));
    }
    if (AllOf(text, IsIpv4Char)) {
        return Network(text);
    }
    return std::nullopt;
}

}  // namespace

FieldQuery ReadField(std::string_view field) {
    const std::string_view text = TrimControls(field);
    // Trimming removes controls only at the ends, so one left here sits between other characters.
    if (const std::optional<char> control = ControlInside(text)) {
        return Malformed(text, "it holds " + CharacterName(static_cast<unsigned char>(*control)) +
                                   ", which no query may hold");
    }
    // Full-width digits, colons and stops (an input method's, or pasted) stand for the ASCII
    // ones, as UTS 46 maps them in names: "８.８.８.８" and "2001:db8::１" are read and named in
    // ASCII. A mapped colon makes an address only beside what an address can hold, so that
    // "a：b.com" stays a name, whose reading then refuses the colon by name.
    if (!IsAscii(text)) {
        const std::optional<std::string> mapped = IdnaMapped(text);
        // Example: "a：b.com" maps to text with a colon beside "o" and "m", fails IsIpv6Char, and
        // is then read unmapped as a name.
        if (mapped && (mapped->find(':') == std::string::npos || AllOf(*mapped, IsIpv6Char))) {
            if (std::optional<FieldQuery> number = ReadNumber(*mapped)) {
                return *std::move(number);
            }
        }
    }
    // Non-ASCII text fails every character test here, so unmapped it always becomes a name.
    if (std::optional<FieldQuery> number = ReadNumber(text)) {
        return *std::move(number);
    }
    // A name keeps the trimmed text as typed, and its line stays empty.
    FieldQuery query;
    query.text = std::string(text);
    return query;
}

}  // namespace quenbrook
