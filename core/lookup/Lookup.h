#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lookup/BackgroundRunner.h"
#include "lookup/StopFlag.h"
#include "rdap/RdapClient.h"
#include "result/ResultText.h"
#include "whois/WhoisClient.h"

namespace quenbrook {

inline constexpr const char* kLookupFailureLine1 = "Could not connect to the Internet.";
inline constexpr const char* kLookupFailureLine2 =
    "Please make sure that you are connected to the internet and try again";
// An RDAP lookup that fails says why in one line: the client's sentence after this.
inline constexpr const char* kRdapFailurePrefix = "RDAP: ";

// How a lookup that ran came to its end, so that the window can suggest what to try next.
enum class LookupEnd {
    WhoisAnswered,
    WhoisUnanswered,  // the two failure lines, or an answer with nothing to show
    RdapEnded,
};

// The actions behind "Domain Whois" and the RDAP lookup. Each clears the result text at once, runs
// its exchange through the runner, and on completion puts the answer into the text, or the two
// failure lines (WHOIS), or one line saying why (RDAP). The client and the result text must outlive
// every job and completion the runner still holds.
class Lookup {
public:
    Lookup(WhoisClient& client, ResultText& result, BackgroundRunner& runner);

    void LookupDomain(const std::string& entryText, const std::string& domainText);
    // `utf8Domain` as typed; `client` must outlive the job like the WHOIS client. The two
    // lookups share one wait: pressing either while one waits fails like a second "Domain
    // Whois", with the two failure lines.
    void LookupRdap(RdapClient& client, const std::string& utf8Domain);

    // From the owner's thread: ends the lookup that waits, wherever its worker is. Its stop
    // flag is raised first and then its client stopped, so a worker still on its way to the
    // client finds the flag there, and one already in it is stopped.
    void Stop();
    // Stop, and every later lookup stopped before it touches the network: for an owner that is
    // going away.
    void Shutdown();

    // Runs on the owner's thread once a lookup's end is in the result text. Lookups that fail
    // at once because another one waits were never asked, so they report nothing.
    void SetEndHandler(std::function<void(LookupEnd)> handler);

private:
    // False when another lookup or a fill still holds the text: the failure lines are then in.
    bool StartOrRefuse();
    // False when no worker could start; the job and completion are then dropped.
    bool RunJob(std::function<void()> job, std::function<void()> completion);
    // The flag of a lookup that starts now, raised already after Shutdown.
    std::shared_ptr<const StopFlag> ArmStop();

    WhoisClient& client_;
    ResultText& result_;
    BackgroundRunner& runner_;
    // Lookups handed to the runner whose completion has not run yet; touched on the owner's
    // thread only, and shared with the completions so that they never reach into this object.
    std::shared_ptr<int> inFlight_ = std::make_shared<int>(0);
    std::shared_ptr<std::function<void(LookupEnd)>> onEnd_ =
        std::make_shared<std::function<void(LookupEnd)>>();
    // The last lookup's stop and the RDAP client it was given, if it was an RDAP lookup;
    // touched on the owner's thread only.
    std::shared_ptr<StopFlag> stop_;
    RdapClient* rdapClient_ = nullptr;
    bool shutDown_ = false;
};

}  // namespace quenbrook
