#include "lookup/Lookup.h"

#include <memory>
#include <utility>

#include "catalogue/ServerCatalogue.h"
#include "rdap/RdapError.h"
#include "rdap/text/RdapText.h"
#include "text/Trim.h"

namespace quenbrook {

namespace {

// Handed from the job on the worker to the completion on the owner's thread; the runner's
// hand-over orders the job's writes before the completion's reads.
struct Outcome {
    bool succeeded = false;
    Replacement answer;
};

struct RdapOutcome {
    bool succeeded = false;
    Replacement answer;
    std::string failureLine;
};

void AppendFailureLines(ResultText& result) {
    result.AppendLine(kLookupFailureLine1);
    result.AppendLine(kLookupFailureLine2);
}

// For what the client does not explain: a worker that cannot start, memory running out.
std::string RdapFailureLine(const char* sentence = "The lookup could not be made.") {
    return std::string(kRdapFailurePrefix) + sentence;
}

void Report(const std::function<void(LookupEnd)>& onEnd, LookupEnd end) {
    if (onEnd) {
        onEnd(end);
    }
}

}  // namespace

Lookup::Lookup(WhoisClient& client, ResultText& result, BackgroundRunner& runner)
    : client_(client), result_(result), runner_(runner) {}

void Lookup::SetEndHandler(std::function<void(LookupEnd)> handler) {
    *onEnd_ = std::move(handler);
}

bool Lookup::StartOrRefuse() {
    // Cleared before anything can fail, so that no earlier answer survives a failed lookup.
    result_.Clear();

    // While an earlier lookup waits, the client is taken and this one's exchange could only fail
    // at once. It fails here, before the next press: left to a worker, a burst of presses would
    // clear the text before any of their failures came back, and every failure would then add
    // its two lines to the others'.
    // An answer still going into the text counts as waiting too.
    if (*inFlight_ > 0 || result_.Filling()) {
        AppendFailureLines(result_);
        return false;
    }
    return true;
}

void Lookup::Stop() {
    if (stop_) {
        stop_->Request();
    }
    // Only one of the two waits; stopping an idle client does nothing.
    client_.Stop();
    if (rdapClient_ != nullptr) {
        rdapClient_->Stop();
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

bool Lookup::RunJob(std::function<void()> job, std::function<void()> completion) {
    ++*inFlight_;
    try {
        runner_.Run(std::move(job), std::move(completion));
        return true;
    } catch (...) {
        // A worker that cannot start (the system has no threads left) fails like the exchange.
        --*inFlight_;
        return false;
    }
}

void Lookup::LookupDomain(const std::string& entryText, const std::string& domainText) {
    if (!StartOrRefuse()) {
        return;
    }
    auto outcome = std::make_shared<Outcome>();
    WhoisClient& client = client_;
    ResultText& result = result_;
    rdapClient_ = nullptr;
    // Taking the host and trimming the domain happen inside the job so that one guard covers
    // every step up to the answer, whatever it is that fails.
    auto job = [&client, outcome, entryText, domainText, stop = ArmStop()] {
        try {
            const std::string host = ServerHostOf(entryText);
            const std::string query(TrimControls(domainText));
            outcome->answer = PrepareReplacement(client.QueryWhois(host, query, stop.get()));
            outcome->succeeded = true;
        } catch (...) {
            outcome->succeeded = false;
        }
    };
    auto completion = [&result, outcome, inFlight = inFlight_, onEnd = onEnd_] {
        --*inFlight;
        if (outcome->succeeded) {
            try {
                const bool empty = outcome->answer.shown == 0;
                result.Replace(std::move(outcome->answer));
                Report(*onEnd, empty ? LookupEnd::WhoisUnanswered : LookupEnd::WhoisAnswered);
                return;
            } catch (...) {
                // Showing the answer is the last guarded step: its failure ends like the others.
            }
        }
        AppendFailureLines(result);
        Report(*onEnd, LookupEnd::WhoisUnanswered);
    };
    if (!RunJob(std::move(job), std::move(completion))) {
        AppendFailureLines(result_);
    }
}

void Lookup::LookupRdap(RdapClient& client, const std::string& utf8Domain) {
    if (!StartOrRefuse()) {
        return;
    }
    auto outcome = std::make_shared<RdapOutcome>();
    ResultText& result = result_;
    rdapClient_ = &client;
    auto job = [&client, outcome, utf8Domain, stop = ArmStop()] {
        try {
            outcome->answer = PrepareReplacement(
                RdapResultText(client.QueryRdap(utf8Domain, stop.get()), stop.get()));
            outcome->succeeded = true;
        } catch (const RdapError& error) {
            outcome->failureLine = std::string(kRdapFailurePrefix) + error.what();
        } catch (...) {
            outcome->failureLine = RdapFailureLine();
        }
    };
    auto completion = [&result, outcome, inFlight = inFlight_, onEnd = onEnd_] {
        --*inFlight;
        if (outcome->succeeded) {
            try {
                result.Replace(std::move(outcome->answer));
                Report(*onEnd, LookupEnd::RdapEnded);
                return;
            } catch (...) {
                outcome->failureLine = RdapFailureLine();
            }
        }
        result.AppendLine(outcome->failureLine);
        Report(*onEnd, LookupEnd::RdapEnded);
    };
    if (!RunJob(std::move(job), std::move(completion))) {
        result_.AppendLine(RdapFailureLine());
    }
}

}  // namespace quenbrook
