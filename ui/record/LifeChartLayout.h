#pragma once

#include <QRectF>

#include <vector>

#include "record/LifeLine.h"

namespace quenbrook::ui {

// Where the chart of a name's life puts each phase and today, in logical coordinates. Ten years
// of registration beside five days of pending delete cannot share one scale: the registration
// takes a wider share than each later phase, and every later phase one share, so that each keeps
// room for its label; within a phase, days are to scale.
class LifeChartLayout {
public:
    LifeChartLayout(const LifeLine& line, const QRectF& bar);

    // How many shares of the bar `spans` take: the narrowest bar is that many times the widest
    // label.
    static double Shares(const std::vector<PhaseSpan>& spans);

    // The part of the bar of each of the line's spans, in order.
    const std::vector<QRectF>& Spans() const { return spans_; }
    // The middle of today's day.
    double TodayX() const { return todayX_; }
    // Where the registration ends and the phases after it begin.
    double ExpiryX() const;

private:
    std::vector<QRectF> spans_;
    double todayX_ = 0;
};

}  // namespace quenbrook::ui
