#pragma once

#include <QObject>

#include <optional>

#include "Stopwatch.h"

class QEvent;

namespace quenbrook::bench {

class TickGapMeter;

// Notes when a lookup's completion is about to run on the window's thread, which is when the
// answer has arrived and the window starts to show it, and stops the meter there. It watches
// the whole application for the call the background runner queues to itself.
class CompletionStamp : public QObject {
public:
    explicit CompletionStamp(TickGapMeter& meter);
    ~CompletionStamp() override;
    CompletionStamp(const CompletionStamp&) = delete;
    CompletionStamp& operator=(const CompletionStamp&) = delete;

    std::optional<Clock::time_point> At() const { return at_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TickGapMeter& meter_;
    std::optional<Clock::time_point> at_;
};

}  // namespace quenbrook::bench
