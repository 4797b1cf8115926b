/*
 * Renders an ip network answer as WHOIS-shaped lines. It checks the class, parses the start and
 * end addresses, and hands its six lines to NumberObjectText. The CIDR line uses the answer's
 * cidr0 blocks when any are usable. Only otherwise does it compute blocks from the parsed range,
 * capped at kComputedCidrLimit.
 */
#include "number/render/IpNetworkText.h"

#include <optional>

#include "number/CoveringBlocks.h"
#include "number/NumberAnswerError.h"
#include "number/render/NumberLabels.h"
#include "number/render/NumberObjectText.h"
#include "rdap/render/RdapObjectText.h"

namespace quenbrook {

namespace {

using Json = nlohmann::json;
using namespace rdaptext;

std::optional<IpPrefix> Address(const std::string& text) {
    const IpFamily family = text.find(':') == std::string::npos ? IpFamily::V4 : IpFamily::V6;
    return ParseIpAddress(text, family);
}

// The blocks the answer names (the cidr0 extension), or else those its range is made of.
std::string Cidrs(const Json& answer, const std::optional<IpPrefix>& start,
                  const std::optional<IpPrefix>& end, RdapStopCheck& stop) {
    std::string cidrs;
    for (const auto& cidr : Array(answer, "cidr0_cidrs")) {
        // One step per entry, so a raised stop can end a long list early.
        stop.Step();
        std::string prefix = Text(cidr, "v4prefix");
        if (prefix.empty()) {
            prefix = Text(cidr, "v6prefix");
        }
        const std::string length = Text(cidr, "length");
        // An entry missing either half is skipped rather than shown as a bare prefix or length.
        if (prefix.empty() || length.empty()) {
            continue;
        }
        cidrs += cidrs.empty() ? "" : ", ";
        cidrs += prefix + "/" + length;
    }
    // The range is used only when no cidr0 entry was usable and both ends parsed; an unparsable
    // end leaves the CIDR text empty.
    if (!cidrs.empty() || !start || !end) {
        return cidrs;
    }
    const BlockCover cover = CoveringBlocks(*start, *end, kComputedCidrLimit);
    for (const IpPrefix& block : cover.blocks) {
        cidrs += cidrs.empty() ? "" : ", ";
        cidrs += block.Network().AddressText() + "/" + std::to_string(block.length);
    }
    // `more` means the range needs further blocks beyond the limit; the text says so instead of
    // listing them.
    if (cover.more) {
        cidrs += " and more";
    }
    return cidrs;
}

}  // namespace

std::string IpNetworkText(const Json& answer, std::string_view url, const StopFlag* stop,
                          const NumberHops& hops) {
    CheckNumberClass(answer, "ip network", "an IP network");
    const std::string startText = Text(answer, "startAddress");
    const std::optional<IpPrefix> start = Address(startText);
    // The start address is required; the message tells a missing start from one that failed to
    // parse.
    if (!start) {
        throw NumberAnswerError(NumberAnswerFailure::NoStartAddress,
                                startText.empty()
                                    ? "The server's IP network has no start address."
                                    : "The server's IP network gives no valid start address.");
    }
    const std::string endText = Text(answer, "endAddress");
    const std::optional<IpPrefix> end = Address(endText);
    return NumberObjectText(answer, url, hops, stop, [&](RdapTextLines& lines) {
        // NetRange shows the server's raw texts, not the parsed addresses, so an unparsable end
        // still appears here.
        lines.Add(kNetRangeLabel, endText.empty() ? startText : startText + " - " + endText);
        // lines.Stop() passes the shared stop check, so CIDR work counts against the same stop.
        lines.Add(kCidrLabel, Cidrs(answer, start, end, lines.Stop()));
        lines.Add(kNetNameLabel, Text(answer, "name"));
        lines.Add(kHandleLabel, Text(answer, "handle"));
        lines.Add(kParentLabel, Text(answer, "parentHandle"));
        lines.Add(kNetTypeLabel, Text(answer, "type"));
    });
}

}  // namespace quenbrook
