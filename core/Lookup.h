#pragma once

#include <memory>
#include <string>

#include "BackgroundRunner.h"
#include "ResultText.h"
#include "WhoisClient.h"

namespace quenbrook {

inline constexpr const char* kLookupFailureLine1 = "Could not connect to the Internet.";
inline constexpr const char* kLookupFailureLine2 =
    "Please make sure that you are connected to the internet and try again";

// The action behind "Domain Whois". Clears the result text at once, runs the exchange through
// the runner, and on completion puts the answer, or the two failure lines, into the text.
// The client and the result text must outlive every job and completion the runner still holds.
class Lookup {
public:
    Lookup(WhoisClient& client, ResultText& result, BackgroundRunner& runner);

    void LookupDomain(const std::string& entryText, const std::string& domainText);

private:
    WhoisClient& client_;
    ResultText& result_;
    BackgroundRunner& runner_;
    // Lookups handed to the runner whose completion has not run yet; touched on the owner's
    // thread only, and shared with the completions so that they never reach into this object.
    std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
};

}  // namespace quenbrook
