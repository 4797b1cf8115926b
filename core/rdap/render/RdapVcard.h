#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "rdap/RdapStopCheck.h"

namespace quenbrook {

// One jCard adr property: its parts, each line break in a part written as ", ".
struct RdapAddress {
    std::vector<std::string> street;  // one entry a street line the server gave
    std::string city;
    std::string region;
    std::string postalCode;
    // The country part, or else the cc parameter (RFC 8605), or else the card's
    // ISO-3166-1-alpha-2 property.
    std::string country;
    std::string label;  // the address as one text, where the server gives it so
};

// The parts of an entity's jCard (RFC 7095) that a WHOIS reader looks for, in UTF-8. Whatever
// is missing or shaped otherwise than expected stays empty.
struct RdapContact {
    std::string name;
    std::string organization;
    std::vector<RdapAddress> addresses;
    std::vector<std::string> emails;
    std::vector<std::string> phones;
    std::vector<std::string> faxes;
    std::vector<std::string> urls;
    // RFC 8605: how a contact whose details are withheld can be reached.
    std::vector<std::string> contactUris;
};

// Reads the jCard once, one step of the stop check a property.
RdapContact ContactOf(const nlohmann::json& entity, RdapStopCheck& stop);

// A string, number or boolean as text; anything else gives "".
std::string ScalarText(const nlohmann::json& value);

}  // namespace quenbrook
