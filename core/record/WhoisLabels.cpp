/*
 * Turns a WHOIS label into the WhoisField it stands for, and turns a line with no colon that opens
 * with a known phrase into its field plus the phrase's length. Labels are looked up by exact match
 * in kAliases, so callers must first fold them as SplitWhoisLine does: lower case, runs of blanks
 * made one, surrounding blanks and marks gone. Phrases are matched as prefixes of a line that is
 * already folded, so the value starts right after the phrase. Both tables are constant, and the
 * only state is the hash map built from kAliases on the first label lookup.
 */
#include "record/WhoisLabels.h"

#include <array>
#include <string>
#include <unordered_map>
#include <utility>

namespace quenbrook {

namespace {

using Alias = std::pair<std::string_view, WhoisField>;
using enum WhoisField;

// Every label seen in registries' answers for each fact, in the form SplitWhoisLine folds them
// to. Labels in other scripts are kept as the bytes the registry sends: UTF-8, or ISO-2022-JP's
// escapes (the leading escape byte trimmed as a control), folded to lower case like the rest.
constexpr std::array kAliases = std::to_array<Alias>({
    {"domain name", DomainName},
    {"domain", DomainName},
    {"domainname", DomainName},
    {"domain name (ascii)", DomainName},
    {"nombre de dominio", DomainName},
    {"nome de dom\xc3\xadnio / domain name", DomainName},
    {"registry domain id", RegistryId},
    {"domain id", RegistryId},
    {"roid", RegistryId},
    {"registrar", Registrar},
    {"registrar name", Registrar},
    {"sponsoring registrar", Registrar},
    {"registration service provider", Registrar},
    {"registrar handle", Registrar},
    {"authorized agency", Registrar},
    {"registrar iana id", RegistrarIanaId},
    {"sponsoring registrar iana id", RegistrarIanaId},
    {"registrar url", RegistrarUrl},
    {"registrar url (registration services)", RegistrarUrl},
    {"registrar website", RegistrarUrl},
    {"referral url", RegistrarUrl},
    {"registrar abuse contact email", RegistrarAbuseEmail},
    {"registrar abuse contact phone", RegistrarAbusePhone},
    {"creation date", Created},
    {"created", Created},
    {"created on", Created},
    {"created date", Created},
    {"registered", Created},
    {"registered on", Created},
    {"registration date", Created},
    {"domain registration date", Created},
    {"registration time", Created},
    {"registered date", Created},
    {"domain create date", Created},
    {"date registered", Created},
    {"record created", Created},
    {"domain record activated", Created},
    {"domain name commencement date", Created},
    {"fecha de creacion", Created},
    {"data de registo / creation date (dd/mm/yyyy)", Created},
    {"\xe7\x99\xbb\xe9\x8c\xb2\xe5\xb9\xb4\xe6\x9c\x88\xe6\x97\xa5", Created},
    {"$bepo?g/7nf|\x1b(b", Created},
    {"updated date", Updated},
    {"updated", Updated},
    {"last updated", Updated},
    {"last update", Updated},
    {"last-update", Updated},
    {"last modified", Updated},
    {"last-modified", Updated},
    {"changed", Updated},
    {"modified", Updated},
    {"modified date", Updated},
    {"domain last updated date", Updated},
    {"record last updated", Updated},
    {"domain record last updated", Updated},
    {"last updated date", Updated},
    {"last updated on", Updated},
    {"ultima actualizacion", Updated},
    {"\xe6\x9c\x80\xe7\xb5\x82\xe6\x9b\xb4\xe6\x96\xb0", Updated},
    {"$b:g=*99?7\x1b(b", Updated},
    {"registry expiry date", RegistryExpiry},
    {"expiry date", RegistryExpiry},
    {"expiration date", RegistryExpiry},
    {"expiration time", RegistryExpiry},
    {"expires", RegistryExpiry},
    {"expire", RegistryExpiry},
    {"expires on", RegistryExpiry},
    {"expire date", RegistryExpiry},
    {"domain expiration date", RegistryExpiry},
    {"domain expires", RegistryExpiry},
    {"paid-till", RegistryExpiry},
    {"renewal date", RegistryExpiry},
    {"valid until", RegistryExpiry},
    {"fecha de vencimiento", RegistryExpiry},
    {"\xe6\x9c\x89\xe5\x8a\xb9\xe6\x9c\x9f\xe9\x99\x90", RegistryExpiry},
    {"$bm-8z4|8b\x1b(b", RegistryExpiry},
    {"registrar registration expiration date", RegistrarExpiry},
    {"domain status", Status},
    {"status", Status},
    {"state", Status},
    {"registration status", Status},
    {"estatus del dominio", Status},
    {"estado / status", Status},
    {"domaintype", Status},
    {"\xe7\x8a\xb6\xe6\x85\x8b", Status},
    {"$b>ubv\x1b(b", Status},
    {"name server", NameServer},
    {"name servers", NameServer},
    {"nameserver", NameServer},
    {"nameservers", NameServer},
    {"nserver", NameServer},
    {"domain nameservers", NameServer},
    {"domain servers", NameServer},
    {"name servers information", NameServer},
    {"servidores de nombre (domain servers)", NameServer},
    {"primary name server", NameServer},
    {"secondary name server", NameServer},
    {"host name", NameServer},
    {"hostname", NameServer},
    {"dnssec", Dnssec},
    {"registrant", RegistrantSection},
    {"registrant contact information", RegistrantSection},
    {"holder", RegistrantSection},
    {"holder of domain name", RegistrantSection},
    {"domain holder", RegistrantSection},
    {"titular", RegistrantSection},
    {"titular / registrant", RegistrantSection},
    {"admin", AdminSection},
    {"administrator", AdminSection},
    {"administrative contact", AdminSection},
    {"administrative contact information", AdminSection},
    {"contacto administrativo", AdminSection},
    {"tech", TechSection},
    {"technical contact", TechSection},
    {"technical contact information", TechSection},
    {"technical contact(s)", TechSection},
    {"contacto tecnico", TechSection},
    {"billing", BillingSection},
    {"billing contact", BillingSection},
    {"name", PartName},
    {"organization", PartOrganization},
    {"organisation", PartOrganization},
    {"organization name", PartOrganization},
    {"company name", PartOrganization},
    {"email", PartEmail},
    {"e-mail", PartEmail},
    {"email address", PartEmail},
    {"contact email", PartEmail},
    {"url", PartUrl},
    {"website", PartUrl},
    {"phone", PartPhone},
    {"phone number", PartPhone},
    {"inetnum", NumberRange},
    {"inet6num", NumberRange},
    {"netrange", NumberRange},
    {"aut-num", NumberRange},
    {"asnumber", NumberRange},
    {"cidr", NumberCidr},
    {"route", NumberCidr},
    {"route6", NumberCidr},
    {"netname", NumberName},
    {"as-name", NumberName},
    {"asname", NumberName},
    {"org-name", NumberHolder},
    {"orgname", NumberHolder},
    {"owner", NumberHolder},
    {"country", NumberCountry},
    {"abuse-mailbox", NumberAbuseEmail},
    {"orgabuseemail", NumberAbuseEmail},
});

// Openings of lines that carry a fact without a colon, already folded. Each keeps its trailing
// blank so that its size reaches the first byte of the value. None is a prefix of another, so the
// order of the scan does not change the answer.
constexpr std::array kPhrases = std::to_array<Alias>({
    {"record expires on ", RegistryExpiry},
    {"record created on ", Created},
    {"record changed on ", Updated},
    {"record last updated on ", Updated},
});

}  // namespace

// The lookup is exact and case-sensitive: "Creation Date" finds nothing until it is folded to
// "creation date", which gives Created.
std::optional<WhoisField> WhoisFieldOfLabel(std::string_view label) {
    // Built on the first call and shared by later calls; C++ initialises a function-local static
    // only once, even under concurrent first calls. Its keys view the string literals in kAliases,
    // which live for the whole program, so they never dangle. If a label appeared twice, the range
    // constructor would keep its first pairing.
    static const std::unordered_map<std::string_view, WhoisField> table(kAliases.begin(),
                                                                        kAliases.end());
    // Average constant time per lookup, whatever the size of kAliases. An unknown label yields
    // nullopt.
    const auto found = table.find(label);
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Scans the four phrases in order and returns the first that opens foldedLine. The line must
// already be folded, since every phrase is lower case with single blanks.
std::optional<WhoisPhrase> WhoisFieldOfPhrase(std::string_view foldedLine) {
    for (const auto& [phrase, field] : kPhrases) {
        // Matches whole bytes from the start of the line, so "the record expires on ..." is no
        // match. A bare "record expires on" is no match either, because folding drops the trailing
        // blank the phrase needs.
        if (foldedLine.starts_with(phrase)) {
            // For "record expires on 2027-03-01" this gives RegistryExpiry and 18, the size of
            // "record expires on ", so substr(18) is "2027-03-01". The length counts bytes of the
            // folded line and indexes that line, not a raw line spaced differently.
            return WhoisPhrase{field, phrase.size()};
        }
    }
    return std::nullopt;
}

}  // namespace quenbrook
