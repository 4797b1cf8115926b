/*
 * Turns an RDAP number answer into a NumberRecord. It reads the range (AS numbers for an autnum,
 * addresses otherwise), the cidr0 prefixes that have a usable length, the name and the country. It
 * also takes the first registrant's fn and an abuse mailbox, preferring one on a top-level entity
 * over one nested deeper.
 */
#include "number/RdapNumberReader.h"

#include <string>

#include "rdap/RdapJsonRead.h"

namespace quenbrook {

namespace {

// RFC 9083 gives AS numbers as JSON numbers; text or a sign is no AS number.
std::string AutnumText(const nlohmann::json& document, const char* key) {
    const nlohmann::json* value = RdapMember(document, key);
    if (value == nullptr || !value->is_number_unsigned()) {
        return {};
    }
    return "AS" + std::to_string(value->get<std::uint64_t>());
}

std::string RangeOf(const nlohmann::json& document) {
    if (RdapText(document, "objectClassName") == "autnum") {
        const std::string first = AutnumText(document, "startAutnum");
        const std::string last = AutnumText(document, "endAutnum");
        // With start 64500 and end 64511 this gives "AS64500 - AS64511". A missing end, or one
        // equal to the start, gives "AS64500" alone. A missing start gives empty text even when an
        // end is present.
        return last.empty() || last == first || first.empty() ? first : first + " - " + last;
    }
    const std::string first = RdapText(document, "startAddress");
    const std::string last = RdapText(document, "endAddress");
    // A missing end leaves the start alone; a missing start leaves the range empty.
    return first.empty() || last.empty() ? first : first + " - " + last;
}

}  // namespace

NumberRecord ReadRdapNumber(const nlohmann::json& document) {
    NumberRecord record;
    record.source = RecordSource::Rdap;
    record.verdict = RecordVerdict::Registered;
    record.range = RangeOf(document);
    for (const nlohmann::json& cidr : RdapArray(document, "cidr0_cidrs")) {
        // When an entry names both prefixes, the v4 prefix is the one kept.
        std::string prefix = RdapText(cidr, "v4prefix");
        if (prefix.empty()) {
            prefix = RdapText(cidr, "v6prefix");
        }
        const nlohmann::json* length = RdapMember(cidr, "length");
        // Entries whose length is absent, not an unsigned integer, or above 128 (the IPv6 maximum)
        // are left out rather than shown with a bad length.
        if (!prefix.empty() && length != nullptr && length->is_number_unsigned() &&
            length->get<std::uint64_t>() <= 128) {
            record.cidrs.push_back(prefix + "/" + std::to_string(length->get<std::uint64_t>()));
        }
    }
    record.name = RdapText(document, "name");
    record.country = RdapText(document, "country");
    const nlohmann::json& entities = RdapArray(document, "entities");
    for (const nlohmann::json& entity : entities) {
        // Only the first registrant in the list supplies the holder; later ones are ignored.
        if (record.holder.empty() && RdapHasRole(entity, "registrant")) {
            record.holder = RdapVcardText(entity, "fn");
        }
        // Takes the mailbox from the first entity whose own nested entities yield one.
        if (record.abuseEmail.empty()) {
            record.abuseEmail = RdapAbuseEmail(RdapArray(entity, "entities"));
        }
    }
    // An abuse contact among the top-level entities replaces any mailbox found nested above.
    const std::string direct = RdapAbuseEmail(entities);
    if (!direct.empty()) {
        record.abuseEmail = direct;
    }
    return record;
}

}  // namespace quenbrook
