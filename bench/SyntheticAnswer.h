#pragma once

#include <cstddef>
#include <string>

namespace quenbrook::bench {

enum class LineBreaks { Lf, CrLf };

// A made-up WHOIS answer of exactly `size` bytes: "Field: value" lines as long as real answers
// have them (empty to 90 bytes), so that line handling costs what it does on real ones.
std::string SyntheticAnswer(std::size_t size, LineBreaks breaks);

}  // namespace quenbrook::bench
