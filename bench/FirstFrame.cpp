/*
 * Records when the event loop next runs after a watched widget's first paint. The constructor
 * installs the filter and the destructor removes it. eventFilter queues a stamp on the first paint
 * only, and Wait runs a local loop until that stamp lands or the limit's timer quits it.
 */
#include "FirstFrame.h"

#include <QEvent>
#include <QMetaObject>
#include <QTimer>
#include <QWidget>

namespace quenbrook::bench {

FirstFrame::FirstFrame(QWidget& window) : window_(window) {
    window_.installEventFilter(this);
}

FirstFrame::~FirstFrame() {
    window_.removeEventFilter(this);
}

std::optional<Clock::time_point> FirstFrame::Wait(std::chrono::milliseconds limit) {
    if (!at_) {
        QTimer::singleShot(limit, &loop_, &QEventLoop::quit);
        loop_.exec();
    }
    return at_;
}

bool FirstFrame::eventFilter(QObject* watched, QEvent* event) {
    // painting_ lets only the first paint queue a stamp; later paints pass through untouched.
    if (watched == &window_ && event->type() == QEvent::Paint && !painting_) {
        painting_ = true;
        // Queued, so it runs once the paint and the flush that follows it are over.
        QMetaObject::invokeMethod(
            this,
            [this] {
                at_ = Clock::now();
                loop_.quit();
            },
            Qt::QueuedConnection);
    }
    // Returning false lets the paint still reach the window.
    return false;
}

}  // namespace quenbrook::bench
