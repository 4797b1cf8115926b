#pragma once

#include <vector>

namespace quenbrook::bench {

// Repeated measurements of one thing. The median is the figure reported; the quartiles give
// its spread, which on a shared machine says more than a mean and a deviation would.
class Samples {
public:
    void Add(double value) { values_.push_back(value); }
    bool Empty() const { return values_.empty(); }
    int Count() const { return static_cast<int>(values_.size()); }

    double Median() const { return Quantile(0.5); }
    double LowerQuartile() const { return Quantile(0.25); }
    double UpperQuartile() const { return Quantile(0.75); }
    double Max() const;

    // Linear interpolation between the two nearest ranks; 0 when there are no values.
    double Quantile(double q) const;

private:
    std::vector<double> values_;
};

}  // namespace quenbrook::bench
