#include "record/LifeChartLayout.h"

#include <algorithm>

namespace quenbrook::ui {

namespace {

// The registration's share against one share of each later phase.
constexpr double kRegisteredShares = 2.0;
// How far into a phase without an end today sits, in days to a share: the chart cannot scale
// what has no length, so it treats the phase as this long.
constexpr double kOpenPhaseDays = 60.0;

double SharesOf(const PhaseSpan& span) {
    return span.phase == LifePhase::Registered ? kRegisteredShares : 1.0;
}

// How far into `span` the middle of `day` lies, from 0 to 1.
double Fraction(const PhaseSpan& span, std::chrono::sys_days day) {
    const double into = static_cast<double>((day - span.first).count()) + 0.5;
    const double length =
        span.last ? static_cast<double>((*span.last - span.first).count()) + 1.0 : kOpenPhaseDays;
    return std::clamp(into / length, 0.0, 1.0);
}

}  // namespace

double LifeChartLayout::Shares(const std::vector<PhaseSpan>& spans) {
    double shares = 0;
    for (const PhaseSpan& span : spans) {
        shares += SharesOf(span);
    }
    return shares;
}

LifeChartLayout::LifeChartLayout(const LifeLine& line, const QRectF& bar) {
    const double shares = Shares(line.spans);
    double left = bar.left();
    for (const PhaseSpan& span : line.spans) {
        const double width = bar.width() * SharesOf(span) / shares;
        spans_.emplace_back(left, bar.top(), width, bar.height());
        left += width;
    }
    const QRectF& today = spans_[line.todaySpan];
    todayX_ = today.left() + today.width() * Fraction(line.spans[line.todaySpan], line.today);
}

double LifeChartLayout::ExpiryX() const {
    return spans_.front().right();
}

}  // namespace quenbrook::ui
