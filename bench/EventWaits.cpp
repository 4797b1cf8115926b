/*
 * Implements EventStamp: a Match callback picks the event, and Moment chooses whether the time is
 * taken inside it or in a call queued behind it. Wait runs a local loop that the stamp or a
 * single-shot limit ends. The helpers build stamps for a widget becoming enabled, the first paint,
 * and a background runner's completion. Spin runs the event loop for a fixed time.
 */
#include "EventWaits.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

#include <utility>

#include "adapters/QtBackgroundRunner.h"

namespace quenbrook::bench {

EventStamp::EventStamp(QObject& watched, Match match, Moment moment, std::function<void()> atStamp)
    : watched_(watched), match_(std::move(match)), moment_(moment), atStamp_(std::move(atStamp)) {
    watched_.installEventFilter(this);
}

EventStamp::~EventStamp() {
    watched_.removeEventFilter(this);
}

std::optional<Clock::time_point> EventStamp::Wait(std::chrono::milliseconds limit) {
    if (!at_) {
        // Whichever comes first ends the loop: this limit timer or Stamp's quit.
        QTimer::singleShot(limit, &loop_, &QEventLoop::quit);
        loop_.exec();
    }
    return at_;
}

bool EventStamp::eventFilter(QObject* receiver, QEvent* event) {
    // matched_ is set at the match, not at the stamp, so a second matching event while a queued
    // Stamp is pending is ignored.
    if (matched_ || !match_(*receiver, *event)) {
        return false;
    }
    matched_ = true;
    if (moment_ == Moment::AtEvent) {
        Stamp();
    } else {
        // Queued, so it runs once the event and whatever it set off (a paint's flush) are over.
        QMetaObject::invokeMethod(
            this, [this] { Stamp(); }, Qt::QueuedConnection);
    }
    return false;
}

void EventStamp::Stamp() {
    // atStamp runs before the clock is read, so the stamped time falls after whatever it does.
    if (atStamp_) {
        atStamp_();
    }
    at_ = Clock::now();
    loop_.quit();
}

EventStamp WhenEnabled(QWidget& widget) {
    // Returned as a prvalue, which C++17 builds in place, since EventStamp cannot be copied or
    // moved.
    return EventStamp(widget, [&widget](QObject& /*receiver*/, QEvent& event) {
        return event.type() == QEvent::EnabledChange && widget.isEnabled();
    });
}

EventStamp WhenFirstFramePainted(QWidget& window) {
    return EventStamp(
        window, [](QObject& /*receiver*/, QEvent& event) { return event.type() == QEvent::Paint; },
        EventStamp::Moment::AfterEvent);
}

EventStamp WhenCompletionStarts(std::function<void()> atCompletion) {
    return EventStamp(
        *QCoreApplication::instance(),
        [](QObject& receiver, QEvent& event) {
            return event.type() == QEvent::MetaCall &&
                   qobject_cast<ui::QtBackgroundRunner*>(&receiver) != nullptr;
        },
        EventStamp::Moment::AtEvent, std::move(atCompletion));
}

void Spin(std::chrono::milliseconds duration) {
    QEventLoop loop;
    // PreciseTimer keeps the wait to millisecond accuracy.
    QTimer::singleShot(duration, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

}  // namespace quenbrook::bench
