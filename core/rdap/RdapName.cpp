#include "rdap/RdapName.h"

#include <idn2.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "rdap/RdapError.h"
#include "text/AsciiCase.h"
#include "text/QueryLine.h"
#include "text/SingleByteText.h"
#include "text/Trim.h"

namespace quenbrook {

namespace {

constexpr std::size_t kMaxNameLength = 253;
constexpr std::size_t kMaxLabelLength = 63;
constexpr const char* kWhatANameHolds =
    "a domain name holds only letters, digits, hyphens and dots";
constexpr int kStd3 = IDN2_NONTRANSITIONAL | IDN2_USE_STD3_ASCII_RULES;
constexpr int kWithoutStd3 = IDN2_NONTRANSITIONAL;

// How much of the name a refusal repeats: more than any name can hold, and the line stays one
// short line however much was pasted. The cut falls between characters.
constexpr std::size_t kNameShown = 300;

std::string Shown(std::string_view name) {
    if (name.size() <= kNameShown) {
        return ToSingleByte(name);
    }
    std::size_t cut = kNameShown;
    while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return ToSingleByte(name.substr(0, cut)) + "...";
}

[[noreturn]] void Refuse(std::string_view name, const std::string& why) {
    throw RdapError(RdapFailure::InvalidName,
                    "\"" + Shown(name) + "\" is not a domain name RDAP can look up: " + why + ".");
}

bool IsNameCharacter(char c) {
    return IsAsciiAlnum(c) || c == '-' || c == '.';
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

// libidn2's conversion of `text`, which holds no NUL; its return code, and the name in `out`
// where that is IDN2_OK.
int Convert(const std::string& text, int flags, std::string& out) {
    char* converted = nullptr;
    const int rc = idn2_to_ascii_8z(text.c_str(), &converted, flags);
    const std::unique_ptr<char, decltype(&idn2_free)> owned(converted, &idn2_free);
    if (rc == IDN2_OK) {
        out = converted;
    }
    return rc;
}

// The characters of text that libidn2 has converted, so well-formed UTF-8.
std::size_t SequenceLength(unsigned char lead) {
    return lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
}

char32_t CodeOf(std::string_view sequence) {
    constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    char32_t code = static_cast<unsigned char>(sequence[0]) & kLeadBits[sequence.size()];
    for (std::size_t i = 1; i < sequence.size(); ++i) {
        code = (code << 6) | (static_cast<unsigned char>(sequence[i]) & 0x3Fu);
    }
    return code;
}

// With the STD3 rules libidn2 drops what UTS 46 says they refuse ("／" and a no-break space
// vanish, so that "paypal／evil.com" would ask for paypalevil.com), so a name it converts
// otherwise without them has lost a character: the first character beyond ASCII that converts
// otherwise on its own is the one named, with what it stands for. Returns when there is none.
void RefuseLookAlike(const std::string& name, std::string_view given) {
    std::size_t at = 0;
    while (at < name.size()) {
        const auto lead = static_cast<unsigned char>(name[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        const std::string character = name.substr(at, SequenceLength(lead));
        at += character.size();
        std::string strict;
        std::string loose;
        if (Convert(character, kWithoutStd3, loose) != IDN2_OK ||
            (Convert(character, kStd3, strict) == IDN2_OK && strict == loose)) {
            continue;
        }
        const std::string held = "it holds " + CharacterName(CodeOf(character));
        if (std::all_of(loose.begin(), loose.end(), IsNameCharacter)) {
            Refuse(given, held + ", which the rules for host names refuse");
        }
        const std::string standsFor = loose.size() == 1
                                          ? CharacterName(static_cast<unsigned char>(loose[0]))
                                          : "\"" + loose + "\"";
        Refuse(given, held + ", which stands for " + standsFor + "; " + kWhatANameHolds);
    }
}

std::string ToAscii(const std::string& name, std::string_view given) {
    std::string strict;
    std::string loose;
    const int rc = Convert(name, kStd3, strict);
    if (rc != IDN2_OK || Convert(name, kWithoutStd3, loose) != IDN2_OK || loose != strict) {
        // Named first, so that a look-alike is told even where the name fails for more.
        RefuseLookAlike(name, given);
        Refuse(given,
               rc != IDN2_OK ? idn2_strerror(rc) : "IDNA would change it beyond its mapping");
    }
    // A name of characters that the mapping ignores (a soft hyphen, a zero-width space) is
    // no name at all once they are gone.
    if (strict.empty()) {
        Refuse(given, "nothing of it is left once IDNA has mapped it");
    }
    // A full-width or ideographic full stop at the end is the typed trailing dot; after an
    // ASCII one, already dropped, it is a second one, and the empty label is refused.
    if (name.back() != '.' && strict.back() == '.') {
        strict.pop_back();
    }
    return AsciiLower(strict);
}

}  // namespace

std::optional<std::string> IdnaMapped(std::string_view text) {
    std::string mapped;
    if (text.find('\0') != std::string_view::npos ||
        Convert(std::string(text), kWithoutStd3, mapped) != IDN2_OK) {
        return std::nullopt;
    }
    return mapped;
}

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
        if (static_cast<unsigned char>(c) < 0x80 && !IsNameCharacter(c)) {
            Refuse(given, "it holds " + CharacterName(static_cast<unsigned char>(c)) + "; " +
                              kWhatANameHolds);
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
