#pragma once

#include <QObject>

#include <deque>
#include <functional>
#include <mutex>

namespace quenbrook::ui {

// Tasks handed from any thread to the thread this object lives on, run there in order by the
// event loop and dropped with the object. The tasks wait under a mutex and the hand-over is a
// call by name, so no functor made on another thread is read on this one: Qt orders its own
// queue with a lock the sanitizers cannot see, but the mutex they can.
class PostedTasks : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void Add(std::function<void()> task);

private:
    Q_INVOKABLE void RunWaiting();

    std::mutex mutex_;
    std::deque<std::function<void()>> waiting_;
};

}  // namespace quenbrook::ui
