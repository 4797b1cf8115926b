/*
 * An application-wide event filter that catches the first MetaCall event sent to a
 * QtBackgroundRunner. At that moment it stops the meter and records the time. It installs itself
 * on construction and removes itself on destruction.
 */
#include "CompletionStamp.h"

#include <QCoreApplication>
#include <QEvent>

#include "QtBackgroundRunner.h"
#include "TickGapMeter.h"

namespace quenbrook::bench {

CompletionStamp::CompletionStamp(TickGapMeter& meter) : meter_(meter) {
    QCoreApplication::instance()->installEventFilter(this);
}

CompletionStamp::~CompletionStamp() {
    QCoreApplication::instance()->removeEventFilter(this);
}

bool CompletionStamp::eventFilter(QObject* watched, QEvent* event) {
    // The at_ check keeps only the first such event.
    if (!at_ && event->type() == QEvent::MetaCall &&
        qobject_cast<ui::QtBackgroundRunner*>(watched) != nullptr) {
        meter_.Stop();
        at_ = Clock::now();
    }
    // Returning false passes the event on to its receiver unchanged.
    return false;
}

}  // namespace quenbrook::bench
