#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quenbrook {

// Every label of the RDAP text. The renderer writes no other: what a server sends is only ever
// the value after one of these, or prose on an indented line, so no server string can pass
// for a field or a heading.

inline constexpr std::string_view kRdapUrlLabel = "RDAP URL";
inline constexpr std::string_view kRedirectedLabel = "Redirected to";
// A record IANA lists over plain http: the reader must know nothing protected it.
inline constexpr std::string_view kTransportLabel = "Transport";
inline constexpr std::string_view kPlainHttpNote =
    "plain http, not encrypted; the answer could have been read or changed on its way";
inline constexpr std::string_view kDomainNameLabel = "Domain Name";
inline constexpr std::string_view kUnicodeNameLabel = "Domain Name (Unicode)";
inline constexpr std::string_view kDomainIdLabel = "Registry Domain ID";
inline constexpr std::string_view kWhoisServerLabel = "WHOIS Server";
inline constexpr std::string_view kRegistrarLabel = "Registrar";
inline constexpr std::string_view kRegistrarIanaIdLabel = "Registrar IANA ID";
inline constexpr std::string_view kRegistrarUrlLabel = "Registrar URL";
inline constexpr std::string_view kAbuseEmailLabel = "Registrar Abuse Contact Email";
inline constexpr std::string_view kAbusePhoneLabel = "Registrar Abuse Contact Phone";
inline constexpr std::string_view kEventLabel = "Event";
inline constexpr std::string_view kEventDateLabel = "Event Date";
inline constexpr std::string_view kStatusLabel = "Domain Status";
inline constexpr std::string_view kNameServerLabel = "Name Server";
inline constexpr std::string_view kNameServerIpLabel = "Name Server IP";
inline constexpr std::string_view kDnssecLabel = "DNSSEC";
inline constexpr std::string_view kDsDataLabel = "DNSSEC DS Data";
inline constexpr std::string_view kKeyDataLabel = "DNSSEC Key Data";
// The heading of a contact with several roles, whose lines then carry kContactPrefix.
inline constexpr std::string_view kContactLabel = "Contact";
inline constexpr std::string_view kRoleLabel = "Role";
inline constexpr std::string_view kRedactedLabel = "Redacted";
// Written as ">>> Last update of RDAP database: <date> <<<", the way WHOIS answers end.
inline constexpr std::string_view kRdapDatabaseLabel = ">>> Last update of RDAP database";
// Also a whole line: the heading of the registrar's part.
inline constexpr std::string_view kRegistrarRecordLabel = "Registrar's record";
// Inside a notice or remark, which is indented as a whole.
inline constexpr std::string_view kLinkLabel = "Link";

// The last line of a record whose text reached its limit, kRdapRecordTextLimit (RdapText.h).
inline constexpr std::string_view kRdapTextCutLine =
    "[The text of this record stops here: it reached its limit of 4 MiB.]";

// The prefix of a contact's lines when it has no single known role.
inline constexpr std::string_view kContactPrefix = "Contact";

// What a contact line says after its prefix ("Registrant" "Email", "Registrar" "Phone").
enum class RdapContactField {
    Id,
    Name,
    Organization,
    Street,
    City,
    Region,
    PostalCode,
    Country,
    Address,
    Email,
    Phone,
    Fax,
    ContactUri,
};
std::string_view ContactFieldLabel(RdapContactField field);
// True when a contact field's name already begins with the line's prefix, as "Contact URI" does
// under "Contact": the line then carries the field's name alone, not "Contact Contact URI".
constexpr bool FieldNameHoldsPrefix(std::string_view prefix, std::string_view name) {
    return name.starts_with(prefix) && name.size() > prefix.size() && name[prefix.size()] == ' ';
}

// The roles of RFC 9083 and their labels ("administrative" is "Admin").
inline constexpr std::size_t kRdapRoleCount = 11;
inline constexpr std::size_t kAbuseRole = 4;
inline constexpr std::size_t kRegistrarRole = 5;
std::optional<std::size_t> KnownRdapRole(std::string_view role);
std::string_view RdapRoleLabel(std::size_t role);

// Which record the text shows: the two name the same expiration differently.
enum class RdapRecordKind { Registry, Registrar };

// The label of a known event action (the IANA RDAP values); none for any other action.
std::optional<std::string_view> RdapEventLabel(std::string_view action, RdapRecordKind kind);
bool IsRdapDatabaseUpdate(std::string_view action);

// Every label above, the contact ones with each of their prefixes: the set a line's text up to
// its first ": " must belong to, unless the line is empty, indented or one of the whole lines.
const std::vector<std::string>& RdapTextLabels();
const std::vector<std::string_view>& RdapTextWholeLines();

}  // namespace quenbrook
