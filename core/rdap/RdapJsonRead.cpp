/*
 * Reads members of server JSON without throwing: each helper checks the type first and falls back
 * to null, empty text or an empty array.
 */
#include "rdap/RdapJsonRead.h"

namespace quenbrook {

const nlohmann::json* RdapMember(const nlohmann::json& value, const char* key) {
    if (!value.is_object()) {
        return nullptr;
    }
    const auto found = value.find(key);
    return found == value.end() ? nullptr : &*found;
}

std::string RdapText(const nlohmann::json& value, const char* key) {
    const nlohmann::json* member = RdapMember(value, key);
    return member != nullptr && member->is_string() ? member->get<std::string>() : std::string();
}

const nlohmann::json& RdapArray(const nlohmann::json& value, const char* key) {
    // RdapArray hands out this one static empty array, so the reference it returns stays valid
    // after the call, and a loop over it does nothing.
    static const nlohmann::json kEmpty = nlohmann::json::array();
    const nlohmann::json* member = RdapMember(value, key);
    return member != nullptr && member->is_array() ? *member : kEmpty;
}

bool RdapHasRole(const nlohmann::json& entity, std::string_view role) {
    for (const nlohmann::json& given : RdapArray(entity, "roles")) {
        // get_ref compares the stored string in place rather than copying it.
        if (given.is_string() && given.get_ref<const std::string&>() == role) {
            return true;
        }
    }
    return false;
}

std::string RdapVcardText(const nlohmann::json& entity, std::string_view property) {
    const nlohmann::json& vcard = RdapArray(entity, "vcardArray");
    // A vcardArray is ["vcard", [properties...]], and each property is [name, parameters, type,
    // value], so the value sits at index 3. The first property with the name decides: a non-string
    // value there gives empty text rather than a search further on.
    if (vcard.size() < 2 || !vcard[1].is_array()) {
        return {};
    }
    for (const nlohmann::json& line : vcard[1]) {
        if (line.is_array() && line.size() >= 4 && line[0].is_string() &&
            line[0].get_ref<const std::string&>() == property) {
            return line[3].is_string() ? line[3].get<std::string>() : std::string();
        }
    }
    return {};
}

std::string RdapAbuseEmail(const nlohmann::json& entities) {
    if (!entities.is_array()) {
        return {};
    }
    for (const nlohmann::json& entity : entities) {
        if (RdapHasRole(entity, "abuse")) {
            return RdapVcardText(entity, "email");
        }
    }
    return {};
}

}  // namespace quenbrook
