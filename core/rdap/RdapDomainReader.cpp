/*
 * Turns a parsed RDAP domain answer into a DomainRecord. ReadRdapDomain reads the registry's
 * document first (names, handle, registrar, the registration, last-changed and expiration events,
 * statuses, name servers, DNSSEC and contacts), then, when the answer holds the registrar's
 * document, takes its expiration and, only where the registry named no registrar entity, its
 * registrar. Every read goes through the RdapJsonRead helpers, so a missing or mistyped member
 * leaves the field at its default. A contact counts as redacted when the registry's redaction
 * notes name its role or when one of its values holds the word "redacted". RdapDomainNotFound
 * builds the bare record for a 404.
 */
#include "rdap/RdapDomainReader.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <string_view>
#include <utility>

#include "rdap/RdapFetch.h"
#include "rdap/RdapJsonRead.h"
#include "record/WhoisDate.h"

namespace quenbrook {

namespace {

// A case-blind search for "redacted" anywhere in the text: only the given character is lowered,
// since the wanted word is lower case already, so "[REDACTED]" and "Redacted for privacy" both
// match. An empty text never matches.
bool SaysRedacted(std::string_view text) {
    static constexpr std::string_view kWord = "redacted";
    return std::search(text.begin(), text.end(), kWord.begin(), kWord.end(),
                       [](char given, char wanted) {
                           return std::tolower(static_cast<unsigned char>(given)) == wanted;
                       }) != text.end();
}

// RDAP dates are ISO 8601: the WHOIS forms the parser also knows would be a guess here.
bool StartsIsoDay(std::string_view text) {
    // Only the first ten characters are checked, so a text that goes on with a time after the day
    // passes, and all of it goes to the parser.
    static constexpr std::string_view kShape = "dddd-dd-dd";
    if (text.size() < kShape.size()) {
        return false;
    }
    for (std::size_t at = 0; at < kShape.size(); ++at) {
        const bool digit = std::isdigit(static_cast<unsigned char>(text[at])) != 0;
        // The first test refuses a digit where a hyphen belongs and a non-digit where a digit
        // belongs. The second refuses any character other than a hyphen at a hyphen's place.
        if (digit != (kShape[at] == 'd') || (!digit && text[at] != '-')) {
            return false;
        }
    }
    return true;
}

// The date of the first event of `action`; a text that is not a date stays Unreadable.
void ReadEvent(const nlohmann::json& document, std::string_view action, RecordDate& date) {
    // Only the first event with the action counts. When no event has it, `date` keeps whatever it
    // held.
    for (const nlohmann::json& event : RdapArray(document, "events")) {
        if (RdapText(event, "eventAction") != action) {
            continue;
        }
        const std::string text = RdapText(event, "eventDate");
        if (text.empty()) {
            // An event that is present but has an empty or non-string date is recorded as not
            // published, unlike an absent event, which leaves the date untouched.
            date = RecordDate{};
            date.gap = DateGap::NotPublished;
        } else if (StartsIsoDay(text)) {
            date = ParseWhoisDate(text, DayOrder::Unknown);
        } else {
            date = RecordDate{};
            date.original = text;
            date.gap = DateGap::Unreadable;
        }
        return;
    }
}

// Fills `registrar` from the first entity with the registrar role and returns true. It returns
// false, with `registrar` untouched, when no entity has that role. ReadRdapDomain uses the result
// to decide whether the registrar's own document should fill it.
bool ReadRegistrar(const nlohmann::json& document, RecordRegistrar& registrar) {
    for (const nlohmann::json& entity : RdapArray(document, "entities")) {
        if (!RdapHasRole(entity, "registrar")) {
            continue;
        }
        registrar.name = RdapVcardText(entity, "fn");
        for (const nlohmann::json& id : RdapArray(entity, "publicIds")) {
            if (RdapText(id, "type") == "IANA Registrar ID") {
                registrar.ianaId = RdapText(id, "identifier");
                break;
            }
        }
        registrar.url = RdapVcardText(entity, "url");
        for (const nlohmann::json& inner : RdapArray(entity, "entities")) {
            // Only the first nested abuse entity is read. Without one, the abuse email and phone
            // keep what they held.
            if (RdapHasRole(inner, "abuse")) {
                registrar.abuseEmail = RdapVcardText(inner, "email");
                registrar.abusePhone = RdapVcardText(inner, "tel");
                break;
            }
        }
        return true;
    }
    return false;
}

// The roles the registry's redaction notes name, each a word its names begin with.
struct RedactedRoles {
    bool registrant = false;
    bool administrative = false;
    bool technical = false;
};

// Each note's name gives its description, or its type where the description is empty. That text is
// lowered and tested by prefix, so "Registrant Name" sets registrant and "Tech Email" sets
// technical. The flags only turn on, so a later note never clears one. A note with no name object
// gives empty text and sets nothing.
RedactedRoles ReadRedacted(const nlohmann::json& document) {
    RedactedRoles roles;
    for (const nlohmann::json& note : RdapArray(document, "redacted")) {
        const nlohmann::json* name = RdapMember(note, "name");
        std::string text = name == nullptr ? std::string() : RdapText(*name, "description");
        if (text.empty() && name != nullptr) {
            text = RdapText(*name, "type");
        }
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        roles.registrant = roles.registrant || text.starts_with("registrant");
        roles.administrative = roles.administrative || text.starts_with("admin");
        roles.technical = roles.technical || text.starts_with("tech");
    }
    return roles;
}

// A value the registry replaced by a word of its own is no value: the contact is hidden.
std::string Shown(std::string value, bool& redacted) {
    // The flag is only ever set here, never cleared, so one redacted field marks the whole
    // contact.
    if (SaysRedacted(value)) {
        redacted = true;
        return {};
    }
    return value;
}

void ReadContacts(const nlohmann::json& document, std::vector<RecordContact>& contacts) {
    const RedactedRoles noted = ReadRedacted(document);
    // An entity with several of these roles yields one contact per role. For example, an entity
    // that is both registrant and technical gives two contacts with the same values.
    const std::pair<const char*, bool> roles[] = {{"registrant", noted.registrant},
                                                  {"administrative", noted.administrative},
                                                  {"technical", noted.technical}};
    for (const nlohmann::json& entity : RdapArray(document, "entities")) {
        for (const auto& [role, redactedByNote] : roles) {
            if (!RdapHasRole(entity, role)) {
                continue;
            }
            RecordContact contact;
            contact.role = role;
            // Starts from the notes' verdict for the role; the Shown calls below may still set it.
            contact.redacted = redactedByNote;
            contact.name = Shown(RdapVcardText(entity, "fn"), contact.redacted);
            contact.organization = Shown(RdapVcardText(entity, "org"), contact.redacted);
            contact.email = Shown(RdapVcardText(entity, "email"), contact.redacted);
            contact.reach = RdapVcardText(entity, "contact-uri");
            // For a redacted contact without a contact-uri, the email stands in as the way to
            // reach it. That email is empty when the email itself was the redacted value.
            if (contact.reach.empty() && contact.redacted) {
                contact.reach = contact.email;
            }
            contacts.push_back(std::move(contact));
        }
    }
}

// A name server without an ldhName is skipped. Addresses are kept v4 first, then v6, and
// non-string entries are dropped.
void ReadNameServers(const nlohmann::json& document, std::vector<RecordNameServer>& servers) {
    for (const nlohmann::json& given : RdapArray(document, "nameservers")) {
        RecordNameServer server;
        server.host = RdapText(given, "ldhName");
        if (server.host.empty()) {
            continue;
        }
        if (const nlohmann::json* addresses = RdapMember(given, "ipAddresses")) {
            for (const char* family : {"v4", "v6"}) {
                for (const nlohmann::json& address : RdapArray(*addresses, family)) {
                    if (address.is_string()) {
                        server.addresses.push_back(address.get<std::string>());
                    }
                }
            }
        }
        servers.push_back(std::move(server));
    }
}

}  // namespace

// The verdict is set to Registered without looking at the document; the not-found case is
// RdapDomainNotFound's. The DNSSEC state keeps its default when secureDNS is absent or
// delegationSigned is not a boolean.
DomainRecord ReadRdapDomain(const RdapAnswer& answer) {
    const nlohmann::json& document = answer.registry.document;
    DomainRecord record;
    record.source = RecordSource::Rdap;
    record.server = AnsweringHost(answer.registry);
    record.verdict = RecordVerdict::Registered;
    record.name = RdapText(document, "ldhName");
    record.unicodeName = RdapText(document, "unicodeName");
    record.registryId = RdapText(document, "handle");
    const bool registrarNamed = ReadRegistrar(document, record.registrar);
    ReadEvent(document, "registration", record.created);
    ReadEvent(document, "last changed", record.updated);
    ReadEvent(document, "expiration", record.registryExpiry);
    for (const nlohmann::json& status : RdapArray(document, "status")) {
        if (status.is_string()) {
            record.statuses.push_back(status.get<std::string>());
        }
    }
    ReadNameServers(document, record.nameServers);
    if (const nlohmann::json* dns = RdapMember(document, "secureDNS")) {
        const nlohmann::json* is = RdapMember(*dns, "delegationSigned");
        if (is != nullptr && is->is_boolean()) {
            record.dnssec = is->get<bool>() ? DnssecState::Signed : DnssecState::Unsigned;
        }
    }
    ReadContacts(document, record.contacts);
    // From the registrar's document, only its expiration is read, plus its registrar entity when
    // the registry's entities named none. If it names none either, the registrar stays empty.
    if (answer.registrar) {
        const nlohmann::json& own = answer.registrar->document;
        ReadEvent(own, "expiration", record.registrarExpiry);
        if (!registrarNamed) {
            ReadRegistrar(own, record.registrar);
        }
    }
    return record;
}

// Only the source, the verdict and the name are set; every other field keeps its default.
DomainRecord RdapDomainNotFound(const std::string& name) {
    DomainRecord record;
    record.source = RecordSource::Rdap;
    record.verdict = RecordVerdict::NotRegistered;
    record.name = name;
    return record;
}

}  // namespace quenbrook
