#pragma once

#include <QTimer>

#include "Measurement.h"

namespace quenbrook::bench {

// Asks for a tick every millisecond on the thread that owns it and keeps the longest time
// between two ticks: the longest the thread's event loop was kept from running, which is how
// long a window on that thread could not paint or take input. Beside that wall-clock gap it keeps
// the most processor time the thread itself spent between two ticks: on a machine busy with
// other work the wall clock also counts the time the scheduler gave to other processes, which
// is no measure of the program.
class TickGapMeter {
public:
    TickGapMeter();

    void Start();
    // Counts the time since the last tick as a gap too: a stop called from inside a long
    // piece of work still sees the wait that work caused so far.
    void Stop();
    double LongestGapMs() const { return longest_; }
    double LongestWorkMs() const { return longestWork_; }
    int Ticks() const { return ticks_; }

private:
    void Tick();

    QTimer timer_;
    Clock::time_point last_{};
    double lastWork_ = 0.0;
    double longest_ = 0.0;
    double longestWork_ = 0.0;
    int ticks_ = 0;
};

}  // namespace quenbrook::bench
