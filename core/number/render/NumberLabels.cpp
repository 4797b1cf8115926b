/*
 * Gathers every number label into one list, built on the first call and returned by reference
 * after that.
 */
#include "number/render/NumberLabels.h"

namespace quenbrook {

const std::vector<std::string_view>& NumberTextLabels() {
    static const std::vector<std::string_view> labels = {
        kNetRangeLabel,     kCidrLabel,     kNetNameLabel,      kHandleLabel,  kParentLabel,
        kNetTypeLabel,      kCountryLabel,  kOrganizationLabel, kRegDateLabel, kUpdatedLabel,
        kNumberStatusLabel, kAsNumberLabel, kAsNameLabel};
    return labels;
}

}  // namespace quenbrook
