#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quenbrook {

// The parts of an entity's jCard (RFC 7095) that a WHOIS reader looks for, in UTF-8. Whatever
// is missing or shaped otherwise than expected stays empty.
struct RdapContact {
    std::string name;
    std::string organization;
    std::vector<std::string> street;
    std::string city;
    std::string region;
    std::string postalCode;
    std::string country;
    // The address as one text, where the server gives it so (the adr "label" parameter).
    std::vector<std::string> addressLabel;
    std::vector<std::string> emails;
    std::vector<std::string> phones;
    std::vector<std::string> faxes;
    std::vector<std::string> urls;
};

RdapContact ContactOf(const nlohmann::json& entity);

// A string, number or boolean as text; anything else gives "".
std::string ScalarText(const nlohmann::json& value);

}  // namespace quenbrook
