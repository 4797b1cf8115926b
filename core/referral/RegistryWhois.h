#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "lookup/CallGuard.h"
#include "lookup/LookupProgress.h"
#include "lookup/StopFlag.h"
#include "referral/RegistryWhoisSettings.h"
#include "referral/WhoisStep.h"
#include "whois/WhoisClient.h"

namespace quenbrook {

// How the registry's answer came to its end: only a close by the server shows it complete. A
// stop raised before the answer is handed over counts, however the exchange itself ended.
using WhoisAnswerEnd = WhoisExchangeEnd;

struct RegistryWhoisAnswer {
    std::string host;
    WhoisSource source = WhoisSource::NamedByIana;
    // Every byte the server sent, unchanged.
    std::string bytes;
    WhoisAnswerEnd end = WhoisAnswerEnd::Closed;
};

// The registry's own WHOIS server for a domain: whois.iana.org is asked for the TLD and names
// the server (one referral, never followed further), or the built-in lists do when IANA cannot
// be asked; the server is then asked for the domain in its own form. Query blocks its caller;
// Stop is safe from any thread.
class RegistryWhois {
public:
    using ProgressHandler = std::function<void(const LookupProgress&)>;

    explicit RegistryWhois(RegistryWhoisSettings settings = {});
    RegistryWhois(const RegistryWhois&) = delete;
    RegistryWhois& operator=(const RegistryWhois&) = delete;

    // `domain` in A-labels. Throws RegistryWhoisError. A stop while the registry's answer
    // arrives returns what has come; a stop at any earlier point fails with Stopped.
    RegistryWhoisAnswer Query(const std::string& domain, const StopFlag* stop = nullptr);
    // A server already known (a regional registry, for an address or AS number) asked `query`
    // as it is, one hop under the same limits, resolver, stop and progress as Query. The
    // answer's source is RegionalRegistry.
    RegistryWhoisAnswer QueryServer(const std::string& host, const std::string& query,
                                    const StopFlag* stop = nullptr);

    // Ends whichever hop waits.
    void Stop();

    // Called on the lookup's thread as each hop moves on, with the host of that hop.
    void SetProgressHandler(ProgressHandler handler);

private:
    // Marks the lookup running for its lifetime, or throws Stopped or Busy.
    class Session;
    std::string AskRegistry(const std::string& host, const std::string& query);
    std::string Hop(WhoisClient& client, const std::string& host, const std::string& query);
    WhoisStep AskIana(const std::string& domain, std::string& registrationUrl);
    bool StopRequested() const;
    WhoisAnswerEnd EndOfRegistryAnswer() const;

    const RegistryWhoisSettings settings_;
    WhoisClient iana_;
    WhoisClient registry_;

    // Its own flag, raised by Stop, and the owner's are both read by the hops.
    CallGuard guard_;
    std::mutex progressMutex_;
    ProgressHandler progress_;
    // Touched by the lookup's thread only.
    ProgressHandler hopProgress_;
    std::string hopHost_;
};

}  // namespace quenbrook
