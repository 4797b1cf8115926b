/*
 * Holds the tables behind the RDAP text's labels: contact field names, the RFC 9083 roles with
 * their WHOIS-style labels, and event actions with one label for each record kind. A lookup passes
 * the server's word through RdapWords and compares the result with the tables' words.
 * RdapTextLabels gathers every label the renderer can write into one sorted list without repeats,
 * built once. That list includes each field joined to each role and to the contact prefix.
 */
#include "rdap/render/RdapLabels.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "record/RdapStatus.h"

namespace quenbrook {

namespace {

// The order must follow the RdapContactField enumerators, because ContactFieldLabel indexes this
// array by the enumerator's value.
constexpr std::array<std::string_view, 13> kContactFields = {
    "ID",      "Name",    "Organization", "Street", "City", "State/Province", "Postal Code",
    "Country", "Address", "Email",        "Phone",  "Fax",  "Contact URI"};

struct Role {
    std::string_view words;
    std::string_view label;
};

// A position in this array is the role number passed around the renderer; the static_asserts keep
// kAbuseRole and kRegistrarRole pointing at their words.
constexpr std::array<Role, kRdapRoleCount> kRoles = {{
    {"registrant", "Registrant"},
    {"administrative", "Admin"},
    {"technical", "Tech"},
    {"billing", "Billing"},
    {"abuse", "Abuse"},
    {"registrar", "Registrar"},
    {"reseller", "Reseller"},
    {"sponsor", "Sponsor"},
    {"proxy", "Proxy"},
    {"notifications", "Notifications"},
    {"noc", "NOC"},
}};
static_assert(kRoles[kAbuseRole].words == "abuse");
static_assert(kRoles[kRegistrarRole].words == "registrar");

struct Event {
    std::string_view words;
    std::string_view registryLabel;
    std::string_view registrarLabel;
};

constexpr std::string_view kRegistrarExpiry = "Registrar Registration Expiration Date";

// In a registrar's record, "expiration" and "registrar expiration" share kRegistrarExpiry; only a
// registry's record gives "Registry Expiry Date".
constexpr std::array<Event, 11> kEvents = {{
    {"registration", "Creation Date", "Creation Date"},
    {"reregistration", "Reregistration Date", "Reregistration Date"},
    {"last changed", "Updated Date", "Updated Date"},
    {"expiration", "Registry Expiry Date", kRegistrarExpiry},
    {"registrar expiration", kRegistrarExpiry, kRegistrarExpiry},
    {"deletion", "Deletion Date", "Deletion Date"},
    {"reinstantiation", "Reinstantiation Date", "Reinstantiation Date"},
    {"transfer", "Transfer Date", "Transfer Date"},
    {"locked", "Locked Date", "Locked Date"},
    {"unlocked", "Unlocked Date", "Unlocked Date"},
    {"enum validation expiration", "ENUM Validation Expiration Date",
     "ENUM Validation Expiration Date"},
}};

}  // namespace

std::string_view ContactFieldLabel(RdapContactField field) {
    return kContactFields[static_cast<std::size_t>(field)];
}

std::optional<std::size_t> KnownRdapRole(std::string_view role) {
    // The role is compared only after RdapWords, so it is matched in the same form as the table's
    // words; the match's position is the role number returned.
    const std::string words = RdapWords(role);
    const auto found = std::find_if(kRoles.begin(), kRoles.end(),
                                    [&words](const Role& known) { return known.words == words; });
    if (found == kRoles.end()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(std::distance(kRoles.begin(), found));
}

std::string_view RdapRoleLabel(std::size_t role) {
    // The role must be below kRdapRoleCount, as any number KnownRdapRole returns is.
    return kRoles[role].label;
}

std::optional<std::string_view> RdapEventLabel(std::string_view action, RdapRecordKind kind) {
    // Each action is compared with every event's words; an action no event names gets no label,
    // and the caller writes it another way.
    const std::string words = RdapWords(action);
    for (const Event& event : kEvents) {
        if (event.words == words) {
            return kind == RdapRecordKind::Registry ? event.registryLabel : event.registrarLabel;
        }
    }
    return std::nullopt;
}

bool IsRdapDatabaseUpdate(std::string_view action) {
    return RdapWords(action) == "last update of rdap database";
}

const std::vector<std::string>& RdapTextLabels() {
    // The lambda runs once, on the first call; every later call returns the same vector.
    static const std::vector<std::string> labels = [] {
        std::vector<std::string> all;
        for (const std::string_view label :
             {kRdapUrlLabel,         kRedirectedLabel,   kTransportLabel,   kDomainNameLabel,
              kUnicodeNameLabel,     kDomainIdLabel,     kWhoisServerLabel, kRegistrarLabel,
              kRegistrarIanaIdLabel, kRegistrarUrlLabel, kAbuseEmailLabel,  kAbusePhoneLabel,
              kEventLabel,           kEventDateLabel,    kStatusLabel,      kNameServerLabel,
              kNameServerIpLabel,    kDnssecLabel,       kDsDataLabel,      kKeyDataLabel,
              kContactLabel,         kRoleLabel,         kRedactedLabel,    kRdapDatabaseLabel,
              kRegistrarRecordLabel, kLinkLabel}) {
            all.emplace_back(label);
        }
        for (const Event& event : kEvents) {
            all.emplace_back(event.registryLabel);
            all.emplace_back(event.registrarLabel);
        }
        // Every role label, and kContactPrefix, is joined to every field. Prefix "Registrant" with
        // "Email" gives "Registrant Email". Prefix "Contact" with "Contact URI" gives "Contact
        // URI" alone, because FieldNameHoldsPrefix holds for it.
        std::vector<std::string_view> prefixes = {kContactPrefix};
        for (const Role& role : kRoles) {
            prefixes.push_back(role.label);
        }
        for (const std::string_view prefix : prefixes) {
            for (const std::string_view field : kContactFields) {
                all.push_back(FieldNameHoldsPrefix(prefix, field)
                                  ? std::string(field)
                                  : std::string(prefix) + " " + std::string(field));
            }
        }
        // std::unique drops only neighbouring repeats, so the sort must come first; it removes
        // repeats such as kRegistrarExpiry, which four event labels share.
        std::sort(all.begin(), all.end());
        all.erase(std::unique(all.begin(), all.end()), all.end());
        return all;
    }();
    return labels;
}

const std::vector<std::string_view>& RdapTextWholeLines() {
    // These two lines are matched whole. The registrar's heading is also written bare, and the cut
    // line holds a ": " that would otherwise be read as the end of a label.
    static const std::vector<std::string_view> lines = {kRegistrarRecordLabel, kRdapTextCutLine};
    return lines;
}

}  // namespace quenbrook
