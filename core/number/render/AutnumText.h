#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lookup/StopFlag.h"
#include "number/render/NumberHops.h"

namespace quenbrook {

// The text of an RDAP "autnum" answer (RFC 9083 5.5): the URL asked, ASNumber (the first
// number, or "first - last" for a range of more than one), ASName, Handle, then the parts every
// number object shows (see NumberObjectText). Throws NumberAnswerError when the answer is of
// another class or has no first number. The same rules of form and cost as IpNetworkText.
std::string AutnumText(const nlohmann::json& answer, std::string_view url,
                       const StopFlag* stop = nullptr, const NumberHops& hops = {});

}  // namespace quenbrook
