#pragma once

#include <optional>
#include <string_view>

namespace quenbrook {

// What a WHOIS label means, whatever the registry calls it. The Section fields head a block of
// lines about one party; the Part fields are the lines of such a block ("Name:", "Email:") and
// mean nothing outside one.
enum class WhoisField {
    DomainName,
    RegistryId,
    Registrar,
    RegistrarIanaId,
    RegistrarUrl,
    RegistrarAbuseEmail,
    RegistrarAbusePhone,
    Created,
    Updated,
    RegistryExpiry,
    RegistrarExpiry,
    Status,
    NameServer,
    Dnssec,
    RegistrantSection,
    AdminSection,
    TechSection,
    BillingSection,
    PartName,
    PartOrganization,
    PartEmail,
    PartUrl,
    PartPhone,
    NumberRange,
    NumberCidr,
    NumberName,
    NumberHolder,
    NumberCountry,
    NumberAbuseEmail,
};

// The field of a label as SplitWhoisLine gives it, or none for a label no table knows.
std::optional<WhoisField> WhoisFieldOfLabel(std::string_view label);

// The field of a line without a colon that some registries begin with a phrase: "Record expires
// on 2027-03-01". The phrase's length comes back so that the rest can be read as the value.
struct WhoisPhrase {
    WhoisField field;
    std::size_t length;
};
std::optional<WhoisPhrase> WhoisFieldOfPhrase(std::string_view foldedLine);

}  // namespace quenbrook
