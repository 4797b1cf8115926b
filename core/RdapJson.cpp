#include "RdapJson.h"

#include <exception>

namespace quenbrook {

namespace {

struct TooDeep : std::exception {};

}  // namespace

RdapJsonResult ParseRdapJson(std::string_view body) {
    RdapJsonResult result;
    // The callback sees the depth of every value as it starts; throwing from it ends the parse
    // before the deep part is built, so neither the parser nor the destructor meets it.
    const auto guard = [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > kRdapMaxDepth) {
            throw TooDeep();
        }
        return true;
    };
    try {
        result.value = nlohmann::json::parse(body.begin(), body.end(), guard);
    } catch (const TooDeep&) {
        result.problem = "it nests more than " + std::to_string(kRdapMaxDepth) + " levels deep";
        return result;
    } catch (const nlohmann::json::exception&) {
        result.problem = "it is not valid JSON";
        return result;
    }
    if (!result.value.is_object()) {
        result.value = nlohmann::json();
        result.problem = "it is JSON but not an object";
    }
    return result;
}

}  // namespace quenbrook
