#include "TickGapMeter.h"

#include <time.h>

#include <algorithm>

namespace quenbrook::bench {

namespace {

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

}  // namespace

TickGapMeter::TickGapMeter() {
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(1);
    QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
}

void TickGapMeter::Start() {
    longest_ = 0.0;
    longestWork_ = 0.0;
    ticks_ = 0;
    last_ = Clock::now();
    lastWork_ = ThreadMilliseconds();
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
    const double work = ThreadMilliseconds();
    longest_ = std::max(longest_, MillisecondsBetween(last_, now));
    longestWork_ = std::max(longestWork_, work - lastWork_);
    last_ = now;
    lastWork_ = work;
    ++ticks_;
}

}  // namespace quenbrook::bench
