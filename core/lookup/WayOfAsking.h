#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "lookup/LookupProgress.h"
#include "lookup/LookupRequest.h"
#include "lookup/StopFlag.h"
#include "record/LookupRecord.h"
#include "result/ResultText.h"

namespace quenbrook {

// How a lookup came to its end, so that the window can suggest what to try next.
enum class LookupOutcome {
    Answered,
    Unanswered,  // it ended with nothing for the user to read
    Failed,
    Stopped,
};

// Handed from the way on the worker to the front's completion on the owner's thread; the
// runner's hand-over orders the worker's writes before the completion's reads.
struct Outcome {
    LookupOutcome end = LookupOutcome::Failed;
    // Replaces the result text, unless there are failure lines.
    Replacement answer;
    // Added to the result text one by one instead of the answer.
    std::vector<std::string> failureLines;
    // Handed to the owner after the text is in; it changes nothing in the text.
    LookupRecord record;
};

// A lookup that ended `end` without an answer, its failure lines saying why.
inline Outcome FailedOutcome(LookupOutcome end, std::vector<std::string> lines) {
    return Outcome{end, {}, std::move(lines), {}};
}

// One way of asking what is registered under a name: a client and the text it makes of its
// answer. The front runs Ask on the runner's worker, one lookup at a time.
class WayOfAsking {
public:
    using ProgressHandler = std::function<void(const LookupProgress&)>;

    virtual ~WayOfAsking() = default;

    // Blocks until the answer is made ready for the result text, or the way fails. A failure
    // the way can explain is in the outcome; anything it throws ends as Failure() does. `stop`
    // raised before the way reaches the network ends it without touching the network.
    virtual Outcome Ask(const LookupRequest& request, const StopFlag& stop) = 0;
    // How a lookup of this way ends when it fails outside Ask: no worker could start, the
    // answer could not be shown, memory ran out.
    virtual Outcome Failure() const = 0;
    // From any thread: ends a waiting Ask promptly. Does nothing when none waits.
    virtual void Stop() = 0;
    // Called on the worker whenever the phase or the host changes or bytes arrive.
    virtual void SetProgressHandler(ProgressHandler handler) = 0;
};

}  // namespace quenbrook
