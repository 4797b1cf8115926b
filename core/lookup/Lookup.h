#pragma once

#include <functional>
#include <map>
#include <memory>

#include "lookup/BackgroundRunner.h"
#include "lookup/FailureLines.h"
#include "lookup/LookupProgress.h"
#include "lookup/LookupRequest.h"
#include "lookup/StopFlag.h"
#include "lookup/WayOfAsking.h"
#include "result/ResultText.h"

namespace quenbrook {

// The one front behind the window's lookups: it owns every way of asking, and whichever way a
// request names, a lookup clears the result text at once, runs the way through the runner, and
// on completion puts the answer or the way's failure lines into the text. The result text and
// the runner must outlive every job and completion the runner still holds.
class Lookup {
public:
    // No way yet: the owner registers the ones it offers (ProductLookup the product's).
    Lookup(ResultText& result, BackgroundRunner& runner);
    ~Lookup();
    Lookup(const Lookup&) = delete;
    Lookup& operator=(const Lookup&) = delete;

    // Replaces the way registered for `name`, if any. Not while a lookup waits.
    void Register(LookupWay name, std::shared_ptr<WayOfAsking> way);

    // The ways share one wait: a request while a lookup waits, or while its answer still goes
    // into the text, fails at once with the two failure lines and reaches no way. Throws
    // std::invalid_argument, having changed nothing, for a way that is not registered.
    void Start(const LookupRequest& request);

    // From the owner's thread: ends the lookup that waits, wherever its worker is. Its stop
    // flag is raised first and then its way stopped, so a worker still on its way to the
    // network finds the flag there, and one already waiting on a server is stopped.
    void Stop();
    // Stop, and every later lookup stopped before it touches the network: for an owner that is
    // going away.
    void Shutdown();

    // From a start until its answer is all in the result text, or its failure lines are.
    bool Busy() const;

    // Each runs on the owner's thread. Busy: whenever Busy() turns. Progress: the newest of a
    // waiting lookup, with at most one hand-over queued however fast the bytes come. Outcome:
    // once per lookup a way was asked for, when its end is in the result text; lookups that
    // fail at once because another one waits were never asked, so they report nothing.
    void SetBusyHandler(std::function<void(bool)> handler);
    void SetProgressHandler(std::function<void(const LookupProgress&)> handler);
    void SetOutcomeHandler(std::function<void(LookupOutcome)> handler);
    // Record: once per lookup a way was asked for, when its end is in the result text and just
    // before Outcome, with the facts read from its answer (none when it failed).
    void SetRecordHandler(std::function<void(const LookupRecord&)> handler);

private:
    // Shared with the jobs, completions and posted hand-overs so that they never reach into
    // this object, which may be gone before they run.
    struct Shared;

    // False when another lookup or a fill still holds the text: the failure lines are then in.
    bool StartOrRefuse();
    // The flag of a lookup that starts now, raised already after Shutdown.
    std::shared_ptr<const StopFlag> ArmStop();

    ResultText& result_;
    BackgroundRunner& runner_;
    std::shared_ptr<Shared> shared_;
    std::map<LookupWay, std::shared_ptr<WayOfAsking>> ways_;
    // The last lookup's stop and way; touched on the owner's thread only.
    std::shared_ptr<StopFlag> stop_;
    std::shared_ptr<WayOfAsking> asked_;
    bool shutDown_ = false;
};

}  // namespace quenbrook
