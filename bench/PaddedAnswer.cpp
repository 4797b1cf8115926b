/*
 * Pads a JSON object to an exact serialised size by measuring it with an empty remark string.
 */
#include "PaddedAnswer.h"

#include <stdexcept>

namespace quenbrook::bench {

std::string PaddedAnswer(nlohmann::json object, std::size_t size) {
    object["remarks"] = {{{"description", {""}}}};
    const std::size_t bare = object.dump().size();
    if (bare > size) {
        throw std::logic_error("the answer's skeleton is larger than the answer");
    }
    // Each 'x' needs no escaping, so each one adds exactly one byte.
    object["remarks"][0]["description"][0] = std::string(size - bare, 'x');
    return object.dump();
}

}  // namespace quenbrook::bench
