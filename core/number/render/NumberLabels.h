#pragma once

#include <string_view>
#include <vector>

namespace quenbrook {

// The labels of the text of an IP network and of an AS number, in the shape of the regional
// registries' WHOIS answers. Contacts, events of other kinds, notices and remarks use the
// labels that every RDAP text shares (RdapLabels.h).
inline constexpr std::string_view kNetRangeLabel = "NetRange";
inline constexpr std::string_view kCidrLabel = "CIDR";
inline constexpr std::string_view kNetNameLabel = "NetName";
inline constexpr std::string_view kHandleLabel = "Handle";
inline constexpr std::string_view kParentLabel = "Parent";
inline constexpr std::string_view kNetTypeLabel = "NetType";
inline constexpr std::string_view kCountryLabel = "Country";
inline constexpr std::string_view kOrganizationLabel = "Organization";
inline constexpr std::string_view kRegDateLabel = "RegDate";
inline constexpr std::string_view kUpdatedLabel = "Updated";
inline constexpr std::string_view kNumberStatusLabel = "Status";
inline constexpr std::string_view kAsNumberLabel = "ASNumber";
inline constexpr std::string_view kAsNameLabel = "ASName";

// Every label above, for the set a line of RDAP text may begin with.
const std::vector<std::string_view>& NumberTextLabels();

}  // namespace quenbrook
