#include "platform/QtBackgroundRunner.h"

#include <QtDebug>

#include <exception>
#include <system_error>
#include <utility>

namespace quenbrook::ui {

namespace {

// Nothing may be thrown across a thread's edge or Qt's event loop; the lookup catches its own
// failures, so reaching here is a fault worth a line in the log, not the end of the program.
void RunGuarded(const std::function<void()>& work, const char* what) {
    if (!work) {
        return;
    }
    try {
        work();
    } catch (const std::exception& error) {
        qCritical("Background %s failed: %s", what, error.what());
    } catch (...) {
        qCritical("Background %s failed", what);
    }
}

bool& FailNextStart() {
    static bool fail = false;
    return fail;
}

}  // namespace

void QtBackgroundRunner::FailNextStartForTesting() {
    FailNextStart() = true;
}

QtBackgroundRunner::QtBackgroundRunner(QObject* parent) : QObject(parent) {}

QtBackgroundRunner::~QtBackgroundRunner() {
    WaitForAll();
}

void QtBackgroundRunner::Run(std::function<void()> job, std::function<void()> completion) {
    workers_.emplace_back();
    const Worker worker = std::prev(workers_.end());
    try {
        if (std::exchange(FailNextStart(), false)) {
            throw std::system_error(
                std::make_error_code(std::errc::resource_unavailable_try_again));
        }
        *worker = std::thread(
            [this, worker, job = std::move(job), completion = std::move(completion)]() mutable {
                RunGuarded(job, "job");
                // Queued on this object, the completion is discarded with it: it never runs on a
                // destroyed window. The destructor joins this thread first, so `this` is alive
                // here.
                QMetaObject::invokeMethod(
                    this,
                    [this, worker, completion = std::move(completion)] {
                        Complete(worker, completion);
                    },
                    Qt::QueuedConnection);
            });
    } catch (...) {
        workers_.erase(worker);
        throw;
    }
    // Counted once the worker runs: its completion is queued, so it cannot come before this.
    ++pending_;
    emit pendingChanged(pending_);
}

void QtBackgroundRunner::Post(std::function<void()> task) {
    posts_.Add(std::move(task));
}

void QtBackgroundRunner::Complete(Worker worker, const std::function<void()>& completion) {
    // The worker's last act was to queue this call, so the join is immediate.
    if (worker->joinable()) {
        worker->join();
    }
    workers_.erase(worker);
    RunGuarded(completion, "completion");
    --pending_;
    emit pendingChanged(pending_);
}

void QtBackgroundRunner::WaitForAll() {
    for (std::thread& worker : workers_) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

}  // namespace quenbrook::ui
