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
    std::string answer;
};

}  // namespace

Lookup::Lookup(WhoisClient& client, ResultText& result, BackgroundRunner& runner)
    : client_(client), result_(result), runner_(runner) {}

void Lookup::LookupDomain(const std::string& entryText, const std::string& domainText) {
    // Cleared before anything can fail, so that no earlier answer survives a failed lookup.
    result_.Clear();

    auto outcome = std::make_shared<Outcome>();
    WhoisClient& client = client_;
    ResultText& result = result_;
    // Taking the host and trimming the domain happen inside the job so that one guard covers
    // every step up to the answer, whatever it is that fails.
    auto job = [&client, outcome, entryText, domainText] {
        try {
            const std::string host = ServerHostOf(entryText);
            const std::string query(TrimControls(domainText));
            outcome->answer = client.QueryWhois(host, query);
            outcome->succeeded = true;
        } catch (...) {
            outcome->succeeded = false;
        }
    };
    auto completion = [&result, outcome] {
        if (outcome->succeeded) {
            try {
                result.Replace(outcome->answer);
                return;
            } catch (...) {
                // Showing the answer is the last guarded step: its failure ends like the others.
            }
        }
        result.AppendLine(kLookupFailureLine1);
        result.AppendLine(kLookupFailureLine2);
    };
    runner_.Run(std::move(job), std::move(completion));
}

}  // namespace quenbrook
