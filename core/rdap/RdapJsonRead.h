#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quenbrook {

// Safe reads of an RDAP answer's members: the answer is the server's data, so a member of the
// wrong type, or a value that is not an object at all, reads as absent rather than throwing.

// The member `key` of `value`, or null when `value` is no object or has no such member.
const nlohmann::json* RdapMember(const nlohmann::json& value, const char* key);
// The member's text, or empty when it is absent or not a string.
std::string RdapText(const nlohmann::json& value, const char* key);
// The member's array, or an empty one when it is absent or not an array.
const nlohmann::json& RdapArray(const nlohmann::json& value, const char* key);
// Whether the entity's roles name `role`.
bool RdapHasRole(const nlohmann::json& entity, std::string_view role);
// The text of the first jCard property named `property` of the entity's vcardArray; empty
// when there is none or its value is not text.
std::string RdapVcardText(const nlohmann::json& entity, std::string_view property);
// The email of the first entity with the role abuse among `entities`.
std::string RdapAbuseEmail(const nlohmann::json& entities);

}  // namespace quenbrook
