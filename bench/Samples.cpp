#include "Samples.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace quenbrook::bench {

double Samples::Max() const {
    return values_.empty() ? 0.0 : *std::max_element(values_.begin(), values_.end());
}

double Samples::Quantile(double q) const {
    if (values_.empty()) {
        return 0.0;
    }
    std::vector<double> sorted = values_;
    std::sort(sorted.begin(), sorted.end());
    const double rank = q * static_cast<double>(sorted.size() - 1);
    const auto below = static_cast<std::size_t>(std::floor(rank));
    const std::size_t above = std::min(below + 1, sorted.size() - 1);
    const double weight = rank - static_cast<double>(below);
    return sorted[below] + (sorted[above] - sorted[below]) * weight;
}

}  // namespace quenbrook::bench
