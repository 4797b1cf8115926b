#include "lookup/Lookup.h"

#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace quenbrook {

struct Lookup::Shared {
    explicit Shared(const ResultText& text) : result(text) {}

    bool NowBusy() const { return inFlight > 0 || result.Filling(); }

    // Tells the owner when Busy() has turned; a no-op otherwise.
    void BusyMayHaveChanged() {
        const bool now = NowBusy();
        if (now != busy) {
            busy = now;
            if (onBusy) {
                onBusy(now);
            }
        }
    }

    void Report(const Outcome& outcome) const {
        if (onRecord) {
            onRecord(outcome.record);
        }
        if (onOutcome) {
            onOutcome(outcome.end);
        }
    }

    const ResultText& result;
    // Touched on the owner's thread only: lookups handed to the runner whose completion has
    // not run yet, and what the owner was last told of them.
    int inFlight = 0;
    bool busy = false;
    std::function<void(bool)> onBusy;
    std::function<void(const LookupProgress&)> onProgress;
    std::function<void(LookupOutcome)> onOutcome;
    std::function<void(const LookupRecord&)> onRecord;

    // The newest progress, written on the worker and taken on the owner's thread.
    std::mutex progressMutex;
    LookupProgress latestProgress;
    bool progressQueued = false;
};

namespace {

void AppendFailureLines(ResultText& result) {
    result.AppendLine(kLookupFailureLine1);
    result.AppendLine(kLookupFailureLine2);
}

// A way's failure lines take the place of its answer.
void Show(ResultText& result, Outcome& outcome) {
    if (outcome.failureLines.empty()) {
        result.Replace(std::move(outcome.answer));
        return;
    }
    for (const std::string& line : outcome.failureLines) {
        result.AppendLine(line);
    }
}

}  // namespace

Lookup::Lookup(ResultText& result, BackgroundRunner& runner)
    : result_(result), runner_(runner), shared_(std::make_shared<Shared>(result)) {
    result_.SetFillingHandler([shared = shared_] { shared->BusyMayHaveChanged(); });
}

Lookup::~Lookup() {
    result_.SetFillingHandler({});
}

void Lookup::Register(LookupWay name, std::shared_ptr<WayOfAsking> way) {
    // Called on the worker: the newest value is kept, and one hand-over carries whatever is
    // newest when it runs.
    way->SetProgressHandler([shared = shared_, &runner = runner_](const LookupProgress& progress) {
        {
            const std::lock_guard lock(shared->progressMutex);
            shared->latestProgress = progress;
            if (std::exchange(shared->progressQueued, true)) {
                return;
            }
        }
        runner.Post([shared] {
            LookupProgress latest;
            {
                const std::lock_guard lock(shared->progressMutex);
                latest = shared->latestProgress;
                shared->progressQueued = false;
            }
            if (shared->onProgress) {
                shared->onProgress(latest);
            }
        });
    });
    ways_[name] = std::move(way);
}

void Lookup::SetBusyHandler(std::function<void(bool)> handler) {
    shared_->onBusy = std::move(handler);
}

void Lookup::SetProgressHandler(std::function<void(const LookupProgress&)> handler) {
    shared_->onProgress = std::move(handler);
}

void Lookup::SetOutcomeHandler(std::function<void(LookupOutcome)> handler) {
    shared_->onOutcome = std::move(handler);
}

void Lookup::SetRecordHandler(std::function<void(const LookupRecord&)> handler) {
    shared_->onRecord = std::move(handler);
}

bool Lookup::Busy() const {
    return shared_->NowBusy();
}

bool Lookup::StartOrRefuse() {
    // Cleared before anything can fail, so that no earlier answer survives a failed lookup.
    result_.Clear();

    // While an earlier lookup waits, this one could only fail at once. It fails here, before the
    // next press: left to a worker, a burst of presses would clear the text before any of their
    // failures came back, and every failure would then add its lines to the others'.
    if (Busy()) {
        AppendFailureLines(result_);
        return false;
    }
    return true;
}

void Lookup::Stop() {
    if (stop_) {
        stop_->Request();
    }
    if (asked_) {
        asked_->Stop();
    }
}

void Lookup::Shutdown() {
    shutDown_ = true;
    Stop();
}

std::shared_ptr<const StopFlag> Lookup::ArmStop() {
    stop_ = std::make_shared<StopFlag>();
    if (shutDown_) {
        stop_->Request();
    }
    return stop_;
}

void Lookup::Start(const LookupRequest& request) {
    const auto found = ways_.find(request.way);
    if (found == ways_.end()) {
        throw std::invalid_argument("No way of asking is registered for this lookup.");
    }
    if (!StartOrRefuse()) {
        return;
    }
    const std::shared_ptr<WayOfAsking> way = found->second;
    asked_ = way;
    auto outcome = std::make_shared<Outcome>();
    auto failed = std::make_shared<bool>(false);
    auto job = [way, outcome, failed, request, stop = ArmStop()] {
        try {
            *outcome = way->Ask(request, *stop);
        } catch (...) {
            *failed = true;
        }
    };
    auto completion = [&result = result_, way, outcome, failed, shared = shared_] {
        --shared->inFlight;
        if (!*failed) {
            try {
                Show(result, *outcome);
                shared->Report(*outcome);
                shared->BusyMayHaveChanged();
                return;
            } catch (...) {
                // Showing the answer is the last guarded step: its failure ends like the others.
            }
        }
        Outcome failure = way->Failure();
        Show(result, failure);
        shared->Report(failure);
        shared->BusyMayHaveChanged();
    };
    ++shared_->inFlight;
    try {
        runner_.Run(std::move(job), std::move(completion));
    } catch (...) {
        // A worker that cannot start (the system has no threads left) fails like the way.
        --shared_->inFlight;
        Outcome failure = way->Failure();
        Show(result_, failure);
        shared_->Report(failure);
        return;
    }
    shared_->BusyMayHaveChanged();
}

}  // namespace quenbrook
