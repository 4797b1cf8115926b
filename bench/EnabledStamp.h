#pragma once

#include <QEventLoop>
#include <QObject>

#include <chrono>
#include <optional>

#include "Stopwatch.h"

class QWidget;

namespace quenbrook::bench {

// Notes the moment a widget becomes enabled. The main window enables "Save Results" in its
// change event handler and nowhere else, so for that button this is when the change event
// ran, timed inside the event itself rather than whenever a waiting loop next looks.
class EnabledStamp : public QObject {
public:
    explicit EnabledStamp(QWidget& widget);
    ~EnabledStamp() override;
    EnabledStamp(const EnabledStamp&) = delete;
    EnabledStamp& operator=(const EnabledStamp&) = delete;

    // Runs the event loop until the widget is enabled; the moment, or nothing after `limit`.
    std::optional<Clock::time_point> Wait(std::chrono::milliseconds limit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& widget_;
    QEventLoop loop_;
    std::optional<Clock::time_point> at_;
};

}  // namespace quenbrook::bench
