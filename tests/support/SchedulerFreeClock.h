#pragma once

#include <chrono>
#include <cstdint>
#include <fstream>

namespace quenbrook::test {

// The wall clock less the time the calling thread spent ready to run but kept waiting for a
// processor, which the kernel counts per thread (and brings up to date whenever the thread
// runs, so that the thread itself always reads it whole). An upper bound on a pause of the
// thread's own holds on a loaded machine on this clock: what the scheduler gives to other
// processes is none of the program's doing, while the thread's work, its sleeps and its
// blocking still count. A lower bound needs the wall clock, against which timers run. Read on
// one thread only.
class SchedulerFreeClock {
public:
    SchedulerFreeClock() : started_(Now()) {}

    std::int64_t ElapsedMs() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(Now() - started_).count();
    }

private:
    static std::chrono::nanoseconds Now() {
        std::ifstream schedstat("/proc/thread-self/schedstat");
        long long runningNs = 0;
        long long waitingNs = 0;
        schedstat >> runningNs >> waitingNs;
        return std::chrono::steady_clock::now().time_since_epoch() -
               std::chrono::nanoseconds(waitingNs);
    }

    std::chrono::nanoseconds started_;
};

}  // namespace quenbrook::test
