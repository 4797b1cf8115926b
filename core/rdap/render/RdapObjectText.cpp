/*
 * Reads RDAP JSON of any shape without throwing on a wrong type. Member, Array and Text fall back
 * to a shared static null, a static empty array or empty text, so callers can chain lookups
 * through missing or mistyped members. RolesOf turns an entity's roles into role numbers and
 * leftover names. Contact and Reach then write the entity's block through RdapTextLines, and Notes
 * writes notices or remarks. Loops over arrays of the server's size call the stop check's Step, so
 * a raised stop can end the work.
 */
#include "rdap/render/RdapObjectText.h"

#include <algorithm>
#include <bitset>

#include "rdap/render/RdapLabels.h"

namespace quenbrook::rdaptext {

using Json = nlohmann::json;

const Json& Member(const Json& object, std::string_view key) {
    // The null is static, so the reference returned for a missing member stays valid after the
    // call.
    static const Json kNull;
    if (!object.is_object()) {
        return kNull;
    }
    const auto found = object.find(key);
    return found == object.end() ? kNull : *found;
}

const Json& Array(const Json& object, std::string_view key) {
    // Iterating the result of a missing or mistyped member then simply does nothing.
    static const Json kEmpty = Json::array();
    const Json& member = Member(object, key);
    return member.is_array() ? member : kEmpty;
}

std::string Text(const Json& object, std::string_view key) {
    return ScalarText(Member(object, key));
}

bool Roles::Has(std::size_t role) const {
    return std::find(known.begin(), known.end(), role) != known.end();
}

Roles RolesOf(const Json& entity, RdapStopCheck& stop) {
    Roles roles;
    // The bitset keeps each known role once, in order of first appearance: ["abuse","abuse"] gives
    // known {4}. Names that are not strings are skipped, empty names are dropped, and unknown
    // names are kept as written, repeats included.
    std::bitset<kRdapRoleCount> seen;
    for (const auto& role : Array(entity, "roles")) {
        stop.Step();
        if (!role.is_string()) {
            continue;
        }
        const std::string& name = role.get_ref<const std::string&>();
        if (const auto known = KnownRdapRole(name)) {
            if (!seen.test(*known)) {
                seen.set(*known);
                roles.known.push_back(*known);
            }
        } else if (!name.empty()) {
            roles.unknown.push_back(name);
        }
    }
    return roles;
}

void Reach(std::string_view prefix, const RdapContact& contact, RdapTextLines& lines) {
    for (const RdapAddress& address : contact.addresses) {
        for (const std::string& street : address.street) {
            lines.Add(prefix, RdapContactField::Street, street);
        }
        lines.Add(prefix, RdapContactField::City, address.city);
        lines.Add(prefix, RdapContactField::Region, address.region);
        lines.Add(prefix, RdapContactField::PostalCode, address.postalCode);
        lines.Add(prefix, RdapContactField::Country, address.country);
        // The free-form label is written only when the address has no structured street or city,
        // so an address given both ways is not written twice.
        if (address.street.empty() && address.city.empty()) {
            lines.Add(prefix, RdapContactField::Address, address.label);
        }
    }
    for (const std::string& email : contact.emails) {
        lines.Add(prefix, RdapContactField::Email, email);
    }
    for (const std::string& phone : contact.phones) {
        lines.Add(prefix, RdapContactField::Phone, phone);
    }
    for (const std::string& fax : contact.faxes) {
        lines.Add(prefix, RdapContactField::Fax, fax);
    }
    for (const std::string& uri : contact.contactUris) {
        lines.Add(prefix, RdapContactField::ContactUri, uri);
    }
}

void Contact(const Json& entity, const Roles& roles, RdapTextLines& lines) {
    // With exactly one known role, that role's label prefixes the lines: roles {0} give
    // "Registrant Email". With none, or with several, the lines say "Contact".
    const std::string_view prefix =
        roles.known.size() == 1 ? RdapRoleLabel(roles.known.front()) : kContactPrefix;
    // A heading is written only for several known roles or any unknown one: known {0, 2} gives
    // "Registrant, Tech". With unknown roles alone, its value is empty.
    if (roles.known.size() > 1 || !roles.unknown.empty()) {
        std::string heading;
        for (const std::size_t role : roles.known) {
            heading += heading.empty() ? "" : ", ";
            heading += RdapRoleLabel(role);
        }
        lines.Add(kContactLabel, heading);
    }
    for (const std::string& role : roles.unknown) {
        lines.Add(kRoleLabel, role);
    }
    const RdapContact contact = ContactOf(entity, lines.Stop());
    lines.Add(prefix, RdapContactField::Id, Text(entity, "handle"));
    lines.Add(prefix, RdapContactField::Name, contact.name);
    lines.Add(prefix, RdapContactField::Organization, contact.organization);
    Reach(prefix, contact, lines);
}

void Notes(const Json& object, std::string_view key, RdapTextLines& lines) {
    for (const auto& note : Array(object, key)) {
        // Every note starts after a blank line, even a note with no title, description or links.
        lines.Blank();
        const std::string title = Text(note, "title");
        if (!title.empty()) {
            lines.Prose(title);
        }
        for (const auto& line : Array(note, "description")) {
            lines.Prose(ScalarText(line));
        }
        for (const auto& link : Array(note, "links")) {
            // A server can send any number of links, so each one steps the stop check.
            lines.Stop().Step();
            lines.AddIndented(kLinkLabel, Text(link, "href"));
        }
    }
}

}  // namespace quenbrook::rdaptext
