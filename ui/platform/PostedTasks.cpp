/*
 * Queues tasks from any thread under a mutex and runs them on the object's thread. Each Add queues
 * one RunWaiting call, and each call runs one task, so tasks run in the order they were added.
 */
#include "platform/PostedTasks.h"

#include <QMetaObject>
#include <QtDebug>

#include <exception>
#include <utility>

namespace quenbrook::ui {

void PostedTasks::Add(std::function<void()> task) {
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(task));
    }
    QMetaObject::invokeMethod(this, "RunWaiting", Qt::QueuedConnection);
}

void PostedTasks::RunWaiting() {
    std::function<void()> task;
    {
        const std::lock_guard lock(mutex_);
        if (waiting_.empty()) {
            return;
        }
        // The task is moved out under the lock and runs after the lock is released, so it can Add
        // more tasks without deadlock.
        task = std::move(waiting_.front());
        waiting_.pop_front();
    }
    // Nothing may be thrown into Qt's event loop.
    try {
        if (task) {
            task();
        }
    } catch (const std::exception& error) {
        qCritical("Posted task failed: %s", error.what());
    } catch (...) {
        qCritical("Posted task failed");
    }
}

}  // namespace quenbrook::ui
