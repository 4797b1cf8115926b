/*
 * Reads an RDAP entity's jCard into an RdapContact. ContactOf walks the property array once and
 * picks fields by lower-cased property name. Joined and StreetLines flatten a string or an array
 * of strings into single lines. AddressOf builds each address from the adr value's positional
 * parts, taking the country from the cc parameter when the part is empty. After the walk,
 * ContactOf fills any still-empty country from a separate ISO country property. ScalarText is a
 * separate helper that turns a JSON scalar into text.
 */
#include "rdap/render/RdapVcard.h"

#include <algorithm>

#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

using Json = nlohmann::json;

// A text with line breaks in it as one line, its lines joined by ", ".
void AppendJoined(std::string& joined, const std::string& text) {
    std::size_t start = 0;
    // The <= lets the loop take the piece after the last break. Empty pieces, such as the gap
    // inside "\r\n" or a blank line, are skipped by the end > start check. Example: "a\r\nb"
    // appends "a, b".
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        if (end > start) {
            if (!joined.empty()) {
                joined += ", ";
            }
            joined.append(text, start, end - start);
        }
        // At the last piece end equals text.size(), so start passes the size and the loop stops.
        start = end + 1;
    }
}

// A component that may be one string or an array of strings, as one line.
std::string Joined(const Json& value) {
    std::string joined;
    if (value.is_string()) {
        AppendJoined(joined, value.get_ref<const std::string&>());
    } else if (value.is_array()) {
        // Entries that are not strings add nothing, nested arrays included.
        for (const auto& part : value) {
            if (part.is_string()) {
                AppendJoined(joined, part.get_ref<const std::string&>());
            }
        }
    }
    return joined;
}

// The street component: one entry a string of the array, or the one string.
std::vector<std::string> StreetLines(const Json& value) {
    std::vector<std::string> lines;
    // Each array entry becomes one street line, and an entry that is itself an array is joined
    // into that one line with ", ".
    if (value.is_array()) {
        for (const auto& part : value) {
            std::string line = Joined(part);
            if (!line.empty()) {
                lines.push_back(std::move(line));
            }
        }
    } else if (std::string line = Joined(value); !line.empty()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

const Json& Parameter(const Json& parameters, const char* name) {
    // Absent parameters get this shared null value, which is neither string nor array, so Joined
    // gives "" and HasType gives false.
    static const Json kAbsent;
    if (!parameters.is_object()) {
        return kAbsent;
    }
    const auto found = parameters.find(name);
    return found == parameters.end() ? kAbsent : *found;
}

bool HasType(const Json& parameters, const std::string& wanted) {
    const Json& type = Parameter(parameters, "type");
    if (type.is_string()) {
        return AsciiLower(type.get<std::string>()) == wanted;
    }
    return type.is_array() && std::any_of(type.begin(), type.end(), [&](const auto& t) {
               return t.is_string() && AsciiLower(t.template get<std::string>()) == wanted;
           });
}

std::string Without(const std::string& text, const std::string& prefix) {
    // Only the first prefix.size() characters are lower-cased and compared, so prefix must be
    // given in lower case. Example: "TEL:+1.555" with "tel:" gives "+1.555".
    return AsciiLower(text.substr(0, prefix.size())) == prefix ? text.substr(prefix.size()) : text;
}

RdapAddress AddressOf(const Json& parameters, const Json& value) {
    RdapAddress address;
    address.label = Joined(Parameter(parameters, "label"));
    if (value.is_array()) {
        static const Json kAbsent;
        // An index past the end of a short adr array gives the null kAbsent, so missing parts come
        // out empty. Parts 0 and 1 (post office box and extended address in jCard order) are not
        // read.
        const auto part = [&value](std::size_t i) -> const Json& {
            return i < value.size() ? value[i] : kAbsent;
        };
        address.street = StreetLines(part(2));
        address.city = Joined(part(3));
        address.region = Joined(part(4));
        address.postalCode = Joined(part(5));
        address.country = Joined(part(6));
    }
    if (address.country.empty()) {
        address.country = Joined(Parameter(parameters, "cc"));
    }
    return address;
}

}  // namespace

std::string ScalarText(const Json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        return value.dump();
    }
    return {};
}

RdapContact ContactOf(const Json& entity, RdapStopCheck& stop) {
    RdapContact contact;
    if (!entity.is_object()) {
        return contact;
    }
    const auto card = entity.find("vcardArray");
    // The card must be an array whose second entry is the property array; any other shape gives an
    // empty contact.
    if (card == entity.end() || !card->is_array() || card->size() < 2 || !(*card)[1].is_array()) {
        return contact;
    }
    // Some registries give the country code as a property of its own beside the address.
    std::string isoCountry;
    for (const auto& property : (*card)[1]) {
        stop.Step();
        // A property is [name, parameters, type, value], so anything with fewer than four entries
        // or no string name is skipped.
        if (!property.is_array() || property.size() < 4 || !property[0].is_string()) {
            continue;
        }
        const std::string name = AsciiLower(property[0].get<std::string>());
        const Json& parameters = property[1];
        const Json& value = property[3];
        // Handled before the empty-text check, so an address given only as a label or cc parameter
        // is still kept.
        if (name == "adr") {
            contact.addresses.push_back(AddressOf(parameters, value));
            continue;
        }
        std::string text = Joined(value);
        if (text.empty()) {
            continue;
        }
        // Only the first non-empty fn and org count; every email, tel, url and contact-uri is
        // kept.
        if (name == "fn" && contact.name.empty()) {
            contact.name = std::move(text);
        } else if (name == "org" && contact.organization.empty()) {
            contact.organization = std::move(text);
        } else if (name == "email") {
            contact.emails.push_back(std::move(text));
        } else if (name == "tel") {
            // Strips a "tel:" scheme and then a "fax:" one, case-insensitively. A "fax" type,
            // given as a string or inside an array, sends the number to faxes.
            std::string number = Without(Without(text, "tel:"), "fax:");
            (HasType(parameters, "fax") ? contact.faxes : contact.phones)
                .push_back(std::move(number));
        } else if (name == "url") {
            contact.urls.push_back(std::move(text));
        } else if (name == "contact-uri") {
            contact.contactUris.push_back(std::move(text));
        } else if (name == "iso-3166-1-alpha-2" && isoCountry.empty()) {
            isoCountry = std::move(text);
        }
    }
    // Applied after the loop because the ISO country property may come after the adr properties.
    for (RdapAddress& address : contact.addresses) {
        if (address.country.empty()) {
            address.country = isoCountry;
        }
    }
    return contact;
}

}  // namespace quenbrook
