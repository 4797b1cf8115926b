#include "RdapVcard.h"

#include <algorithm>
#include <cctype>

#include "AsciiCase.h"

namespace quenbrook {

namespace {

// Lines of a component that may be one string with breaks in it or an array of strings.
std::vector<std::string> Lines(const nlohmann::json& value) {
    std::vector<std::string> lines;
    const auto add = [&lines](const std::string& text) {
        std::string line;
        for (const char c : text + "\n") {
            if (c == '\n' || c == '\r') {
                if (!line.empty()) {
                    lines.push_back(line);
                }
                line.clear();
            } else {
                line += c;
            }
        }
    };
    if (value.is_string()) {
        add(value.get<std::string>());
    } else if (value.is_array()) {
        for (const auto& part : value) {
            if (part.is_string()) {
                add(part.get<std::string>());
            }
        }
    }
    return lines;
}

std::string Joined(const nlohmann::json& value) {
    std::string joined;
    for (const std::string& line : Lines(value)) {
        joined += (joined.empty() ? "" : ", ") + line;
    }
    return joined;
}

bool HasType(const nlohmann::json& parameters, const std::string& wanted) {
    if (!parameters.is_object()) {
        return false;
    }
    const auto type = parameters.find("type");
    if (type == parameters.end()) {
        return false;
    }
    if (type->is_string()) {
        return AsciiLower(type->get<std::string>()) == wanted;
    }
    return type->is_array() && std::any_of(type->begin(), type->end(), [&](const auto& t) {
               return t.is_string() && AsciiLower(t.template get<std::string>()) == wanted;
           });
}

std::string Without(const std::string& text, const std::string& prefix) {
    return AsciiLower(text.substr(0, prefix.size())) == prefix ? text.substr(prefix.size()) : text;
}

void Address(const nlohmann::json& parameters, const nlohmann::json& value, RdapContact& contact) {
    if (parameters.is_object()) {
        const auto label = parameters.find("label");
        if (label != parameters.end()) {
            contact.addressLabel = Lines(*label);
        }
    }
    if (!value.is_array()) {
        return;
    }
    static const nlohmann::json kAbsent;
    const auto part = [&value](std::size_t i) -> const nlohmann::json& {
        return i < value.size() ? value[i] : kAbsent;
    };
    contact.street = Lines(part(2));
    contact.city = Joined(part(3));
    contact.region = Joined(part(4));
    contact.postalCode = Joined(part(5));
    contact.country = Joined(part(6));
}

}  // namespace

std::string ScalarText(const nlohmann::json& value) {
    if (value.is_string()) {
        return value.get<std::string>();
    }
    if (value.is_number() || value.is_boolean()) {
        return value.dump();
    }
    return {};
}

RdapContact ContactOf(const nlohmann::json& entity) {
    RdapContact contact;
    if (!entity.is_object()) {
        return contact;
    }
    const auto card = entity.find("vcardArray");
    if (card == entity.end() || !card->is_array() || card->size() < 2 || !(*card)[1].is_array()) {
        return contact;
    }
    for (const auto& property : (*card)[1]) {
        if (!property.is_array() || property.size() < 4 || !property[0].is_string()) {
            continue;
        }
        const std::string name = AsciiLower(property[0].get<std::string>());
        const nlohmann::json& parameters = property[1];
        const nlohmann::json& value = property[3];
        if (name == "fn" && contact.name.empty()) {
            contact.name = Joined(value);
        } else if (name == "org" && contact.organization.empty()) {
            contact.organization = Joined(value);
        } else if (name == "adr") {
            Address(parameters, value, contact);
        } else if (name == "email" && !Joined(value).empty()) {
            contact.emails.push_back(Joined(value));
        } else if (name == "tel" && !Joined(value).empty()) {
            const std::string number = Without(Without(Joined(value), "tel:"), "fax:");
            (HasType(parameters, "fax") ? contact.faxes : contact.phones).push_back(number);
        } else if (name == "url" && !Joined(value).empty()) {
            contact.urls.push_back(Joined(value));
        }
    }
    return contact;
}

}  // namespace quenbrook
