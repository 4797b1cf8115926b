/*
 * The part after the last dot, or the whole name without one.
 */
#include "text/TldOf.h"

namespace quenbrook {

std::string_view TldOf(std::string_view domain) {
    const std::size_t dot = domain.rfind('.');
    return dot == std::string_view::npos ? domain : domain.substr(dot + 1);
}

}  // namespace quenbrook
