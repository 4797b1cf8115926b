#include "adapters/QtBackgroundRunner.h"

#include <system_error>
#include <utility>

#include "threads/RunGuarded.h"

namespace quenbrook::ui {

namespace {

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
                RunGuarded(job, "Background job");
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
    RunGuarded(completion, "Background completion");
    --pending_;
}

void QtBackgroundRunner::WaitForAll() {
    for (std::thread& worker : workers_) {
        if (worker.joinable()) {
            worker.join();
        }
    }
}

}  // namespace quenbrook::ui
