#pragma once

#include "lookup/WayOfAsking.h"
#include "whois/WhoisClient.h"
#include "whois/WhoisSettings.h"

namespace quenbrook {

// The WHOIS exchange with the server chosen from the list: the entry names the host, the
// typed domain, trimmed of blanks and controls, is the query, and one with a control character
// left inside is refused without a connection. Whatever leaves nothing to read (a failure, a
// refused query, an empty answer, a stop before the answer) ends Unanswered, a failure in the
// two lines.
class ChosenServerWay final : public WayOfAsking {
public:
    explicit ChosenServerWay(WhoisSettings settings = {});

    Outcome Ask(const LookupRequest& request, const StopFlag& stop) override;
    Outcome Failure() const override;
    void Stop() override;
    void SetProgressHandler(ProgressHandler handler) override;

    // For tests that watch or stop the exchange itself.
    WhoisClient& Client() { return client_; }

private:
    WhoisClient client_;
};

}  // namespace quenbrook
