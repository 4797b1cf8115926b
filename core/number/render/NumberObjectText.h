#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "lookup/StopFlag.h"
#include "number/render/NumberHops.h"
#include "rdap/render/RdapTextLines.h"

namespace quenbrook {

// Throws NumberAnswerError (WrongClass) unless the answer's objectClassName is the one given
// ("ip network", "autnum"); what names it for the user ("an IP network").
void CheckNumberClass(const nlohmann::json& answer, std::string_view className,
                      std::string_view what);

// The text of a number object: "RDAP URL: <url>", the object's own lines (fields), then the
// lines both kinds share: country, organisation (the registrant), dates, statuses, the abuse
// contact first and the other contacts by role (nested ones too), then remarks and notices,
// indented. Cut at kRdapRecordTextLimit with kRdapTextCutLine; CR LF breaks; a raised stop
// ends it with RdapError of the kind Stopped.
// A redirect's end and a plain http way (hops) follow the URL, each on a line of its own.
std::string NumberObjectText(const nlohmann::json& answer, std::string_view url,
                             const NumberHops& hops, const StopFlag* stop,
                             const std::function<void(RdapTextLines&)>& fields);

}  // namespace quenbrook
