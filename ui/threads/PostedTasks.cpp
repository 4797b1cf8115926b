/*
 * Add queues a task under the mutex and posts one call by name; each RunWaiting call then takes
 * the oldest task and runs it on this object's thread.
 */
#include "threads/PostedTasks.h"

#include <QMetaObject>

#include <utility>

#include "threads/RunGuarded.h"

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
        task = std::move(waiting_.front());
        waiting_.pop_front();
    }
    // Run outside the lock, so a task may call Add without a deadlock.
    RunGuarded(task, "Posted task");
}

}  // namespace quenbrook::ui
