#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "rdap/RdapStopCheck.h"
#include "rdap/render/RdapTextLines.h"
#include "rdap/render/RdapVcard.h"

// The parts of the text that every kind of RDAP object shares (a domain, an IP network, an AS
// number): reading members of any shape, contacts by role, notices and remarks.
namespace quenbrook::rdaptext {

// A member of an object; null when it is missing or the value is no object.
const nlohmann::json& Member(const nlohmann::json& object, std::string_view key);
// An array member; an empty array when it is missing or no array.
const nlohmann::json& Array(const nlohmann::json& object, std::string_view key);
// A scalar member as text; "" for anything else.
std::string Text(const nlohmann::json& object, std::string_view key);

// An entity's roles, read once: the known ones each once, the others as the server wrote them.
struct Roles {
    std::vector<std::size_t> known;
    std::vector<std::string> unknown;

    bool Has(std::size_t role) const;
};
Roles RolesOf(const nlohmann::json& entity, RdapStopCheck& stop);

// The address, phones, mail and contact URIs of a contact, each line "<prefix> <field>: ".
void Reach(std::string_view prefix, const RdapContact& contact, RdapTextLines& lines);

// One block for one entity, whatever its roles: a contact with one known role keeps the
// WHOIS labels of that role; one with several is headed by them and its lines say "Contact".
// Roles of no known kind head the block too, as values.
void Contact(const nlohmann::json& entity, const Roles& roles, RdapTextLines& lines);

// The notices or remarks (key) of an object: each after a blank line, its title and
// description as indented prose, its links indented.
void Notes(const nlohmann::json& object, std::string_view key, RdapTextLines& lines);

}  // namespace quenbrook::rdaptext
