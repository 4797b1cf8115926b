#pragma once

#include <QObject>

#include <functional>
#include <list>
#include <thread>

#include "lookup/BackgroundRunner.h"
#include "threads/PostedTasks.h"

namespace quenbrook::ui {

// Gives every job a thread of its own, so that a second lookup never queues behind one that is
// still waiting on its server, and brings each completion back to the thread that owns the
// runner. A completion queued through this object is dropped with it, so none runs after the
// window that owns the runner is gone.
class QtBackgroundRunner : public QObject, public quenbrook::BackgroundRunner {
    Q_OBJECT

public:
    // Makes the next Run() fail to start its worker, as on a system with no threads left.
    static void FailNextStartForTesting();

    explicit QtBackgroundRunner(QObject* parent = nullptr);
    ~QtBackgroundRunner() override;

    // Throws, having changed nothing, when the worker cannot start.
    void Run(std::function<void()> job, std::function<void()> completion) override;
    void Post(std::function<void()> task) override;

    // Jobs started and not yet completed, completions included.
    int Pending() const { return pending_; }

    // Joins every worker. Their completions stay queued; they run if the event loop runs again.
    // Call after stopping whatever the jobs wait on, or this waits as long as they do.
    void WaitForAll();

private:
    using Worker = std::list<std::thread>::iterator;
    void Complete(Worker worker, const std::function<void()>& completion);

    int pending_ = 0;
    // Receives the posted tasks, so that they are dropped with the runner, and a watcher of the
    // runner's own queued calls sees only its completions.
    PostedTasks posts_;
    // Touched only on the owner's thread; a worker never looks at its own entry.
    std::list<std::thread> workers_;
};

}  // namespace quenbrook::ui
