/*
 * Turns a registry WHOIS lookup into the text the result area shows. It builds a first line naming
 * the server and who named it. It converts the answer's bytes only when they are well-formed UTF-8
 * that reaches beyond ASCII. It also builds the lines for a TLD that has no service.
 */
#include "referral/RegistryWhoisText.h"

#include <algorithm>

#include "text/SingleByteText.h"

namespace quenbrook {

std::string WhoisSourceLine(const RegistryWhoisAnswer& answer) {
    std::string line = "WHOIS server: " + answer.host;
    switch (answer.source) {
        case WhoisSource::NamedByIana:
            return line + " (named by " + kIanaWhoisHost + ")";
        case WhoisSource::BuiltInIanaMap:
            return line + " (from the built-in copy of IANA's list: " + kIanaWhoisHost +
                   " could not be asked)";
        case WhoisSource::BuiltInIanaMapAfterPartialAnswer:
            return line + " (from the built-in copy of IANA's list: " + kIanaWhoisHost +
                   "'s answer came only in part)";
        case WhoisSource::BuiltInExtra:
            return line + " (from the built-in list of registry servers)";
        case WhoisSource::RegionalRegistry:
            // The line after it says why the registry's WHOIS server answers.
            break;
    }
    return line;
}

std::string WhoisAnswerView(std::string_view bytes) {
    // With no NUL, find returns npos and substr clamps it to the end, so the whole answer is
    // shown.
    const std::string_view shown = bytes.substr(0, bytes.find('\0'));
    const bool beyondAscii = std::any_of(
        shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    // Pure ASCII skips the UTF-8 check and returns as it came; a lone Latin-1 byte such as 0xE9
    // between ASCII letters fails the check and stays unchanged.
    if (beyondAscii && IsWellFormedUtf8(shown)) {
        return ToSingleByteKeepingAscii(shown);
    }
    return std::string(shown);
}

std::vector<std::string> NoServiceLines(std::string_view tld, std::string_view registrationUrl) {
    std::vector<std::string> lines{"Neither an RDAP nor a WHOIS service is published for ." +
                                   ToSingleByte(tld) + "."};
    if (!registrationUrl.empty()) {
        lines.push_back("Registration information: " + ToSingleByte(registrationUrl));
    }
    return lines;
}

}  // namespace quenbrook
