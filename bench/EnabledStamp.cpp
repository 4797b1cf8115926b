/*
 * An event filter on one widget that records the first EnabledChange leaving the widget enabled,
 * and ends the loop that Wait runs.
 */
#include "EnabledStamp.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace quenbrook::bench {

EnabledStamp::EnabledStamp(QWidget& widget) : widget_(widget) {
    widget_.installEventFilter(this);
}

EnabledStamp::~EnabledStamp() {
    widget_.removeEventFilter(this);
}

std::optional<Clock::time_point> EnabledStamp::Wait(std::chrono::milliseconds limit) {
    if (!at_) {
        // If the moment has already been stamped, Wait returns without running the loop.
        QTimer::singleShot(limit, &loop_, &QEventLoop::quit);
        loop_.exec();
    }
    return at_;
}

bool EnabledStamp::eventFilter(QObject* watched, QEvent* event) {
    // EnabledChange arrives on disabling too, hence the isEnabled check.
    if (watched == &widget_ && event->type() == QEvent::EnabledChange && widget_.isEnabled() &&
        !at_) {
        at_ = Clock::now();
        loop_.quit();
    }
    return false;
}

}  // namespace quenbrook::bench
