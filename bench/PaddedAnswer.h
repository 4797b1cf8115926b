#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>

namespace quenbrook::bench {

// `object` serialised at exactly `size` bytes, the rest filled by a remark, so that an answer
// row's size is what its name says. Throws std::logic_error when the object alone is larger.
std::string PaddedAnswer(nlohmann::json object, std::size_t size);

}  // namespace quenbrook::bench
