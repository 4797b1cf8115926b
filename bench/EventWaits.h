#pragma once

#include <QEvent>
#include <QEventLoop>
#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

#include "Measurement.h"

class QWidget;

namespace quenbrook::bench {

// Notes the moment the first matching event reaches an object, timed inside the event itself
// rather than whenever a waiting loop next looks.
class EventStamp : public QObject {
public:
    using Match = std::function<bool(QObject& receiver, QEvent& event)>;
    enum class Moment {
        AtEvent,     // as the event arrives, before its receiver handles it
        AfterEvent,  // once the event loop gets control back after the event and its handling
    };

    // Watches `watched` as its event filter: its own events, or every object's where it is the
    // application. `atStamp`, if given, runs at the stamped moment.
    EventStamp(QObject& watched, Match match, Moment moment = Moment::AtEvent,
               std::function<void()> atStamp = {});
    ~EventStamp() override;
    EventStamp(const EventStamp&) = delete;
    EventStamp& operator=(const EventStamp&) = delete;

    std::optional<Clock::time_point> At() const { return at_; }
    // Runs the event loop until the moment; the moment, or nothing after `limit`.
    std::optional<Clock::time_point> Wait(std::chrono::milliseconds limit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Stamp();

    QObject& watched_;
    const Match match_;
    const Moment moment_;
    const std::function<void()> atStamp_;
    QEventLoop loop_;
    bool matched_ = false;
    std::optional<Clock::time_point> at_;
};

// The widget becomes enabled. The main window enables "Save Results" in its change event
// handler and nowhere else, so for that button this is when the change event ran.
EventStamp WhenEnabled(QWidget& widget);

// The window's first frame is done: the event loop has control back after the window's first
// paint event, by which time the frame has been drawn and flushed.
EventStamp WhenFirstFramePainted(QWidget& window);

// A lookup's completion is about to run on the window's thread, which is when the answer has
// arrived and the window starts to show it: the call the background runner queues to itself,
// watched for across the whole application. `atCompletion` runs right then, before the
// completion holds the thread.
EventStamp WhenCompletionStarts(std::function<void()> atCompletion);

// Runs the event loop for `duration`. Unlike QTest::qWait, which sleeps 10 ms between rounds,
// this leaves the thread to the event loop throughout, so it never adds a gap of its own.
void Spin(std::chrono::milliseconds duration);

}  // namespace quenbrook::bench
