#pragma once

#include <QEventLoop>
#include <QObject>

#include <chrono>
#include <optional>

#include "Stopwatch.h"

class QEvent;
class QWidget;

namespace quenbrook::bench {

// Notes when a window's first frame is done: the moment the event loop gets control back after
// the window's first paint event, by which time the frame has been drawn and flushed.
class FirstFrame : public QObject {
public:
    explicit FirstFrame(QWidget& window);
    ~FirstFrame() override;
    FirstFrame(const FirstFrame&) = delete;
    FirstFrame& operator=(const FirstFrame&) = delete;

    // Runs the event loop until the frame is done; the moment, or nothing after `limit`.
    std::optional<Clock::time_point> Wait(std::chrono::milliseconds limit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    QEventLoop loop_;
    bool painting_ = false;
    std::optional<Clock::time_point> at_;
};

}  // namespace quenbrook::bench
