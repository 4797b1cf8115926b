#include "TickGapMeter.h"

#include <algorithm>

namespace quenbrook::bench {

TickGapMeter::TickGapMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void TickGapMeter::Start() {
    longest_ = 0.0;
    ticks_ = 0;
    last_ = Clock::now();
    timer_.start();
}

void TickGapMeter::Stop() {
    if (!timer_.isActive()) {
        return;
    }
    Tick();
    timer_.stop();
}

void TickGapMeter::Tick() {
    const Clock::time_point now = Clock::now();
    longest_ = std::max(longest_, MillisecondsBetween(last_, now));
    last_ = now;
    ++ticks_;
}

}  // namespace quenbrook::bench
