#include "Lookup.h"

#include <memory>
#include <utility>

#include "ServerCatalogue.h"
#include "Trim.h"

namespace quenbrook {

namespace {

// Handed from the job on the worker to the completion on the owner's thread; the runner's
// hand-over orders the job's writes before the completion's reads.
struct Outcome {
    bool succeeded = false;
    Replacement answer;
};

void AppendFailureLines(ResultText& result) {
    result.AppendLine(kLookupFailureLine1);
    result.AppendLine(kLookupFailureLine2);
}

}  // namespace

Lookup::Lookup(WhoisClient& client, ResultText& result, BackgroundRunner& runner)
    : client_(client), result_(result), runner_(runner) {}

void Lookup::LookupDomain(const std::string& entryText, const std::string& domainText) {
    // Cleared before anything can fail, so that no earlier answer survives a failed lookup.
    result_.Clear();

    // While an earlier lookup waits, the client is taken and this one's exchange could only fail
    // at once. It fails here, before the next press: left to a worker, a burst of presses would
    // clear the text before any of their failures came back, and every failure would then add
    // its two lines to the others'.
    // An answer still going into the text counts as waiting too.
    if (*inFlight_ > 0 || result_.Filling()) {
        AppendFailureLines(result_);
        return;
    }

    auto outcome = std::make_shared<Outcome>();
    WhoisClient& client = client_;
    ResultText& result = result_;
    // Taking the host and trimming the domain happen inside the job so that one guard covers
    // every step up to the answer, whatever it is that fails.
    auto job = [&client, outcome, entryText, domainText] {
        try {
            const std::string host = ServerHostOf(entryText);
            const std::string query(TrimControls(domainText));
            outcome->answer = PrepareReplacement(client.QueryWhois(host, query));
            outcome->succeeded = true;
        } catch (...) {
            outcome->succeeded = false;
        }
    };
    auto completion = [&result, outcome, inFlight = inFlight_] {
        --*inFlight;
        if (outcome->succeeded) {
            try {
                result.Replace(std::move(outcome->answer));
                return;
            } catch (...) {
                // Showing the answer is the last guarded step: its failure ends like the others.
            }
        }
        AppendFailureLines(result);
    };
    ++*inFlight_;
    try {
        runner_.Run(std::move(job), std::move(completion));
    } catch (...) {
        // A worker that cannot start (the system has no threads left) fails like the exchange.
        --*inFlight_;
        AppendFailureLines(result_);
    }
}

}  // namespace quenbrook
