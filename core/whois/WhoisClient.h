#pragma once

#include <functional>
#include <memory>
#include <string>

#include "lookup/LookupProgress.h"
#include "lookup/StopFlag.h"
#include "whois/WhoisSettings.h"

namespace quenbrook {

// How an exchange that returned its answer came to its end: only the server's close shows the
// answer complete.
enum class WhoisExchangeEnd {
    Closed,
    Stopped,    // Stop while the answer arrived
    Silent,     // past WhoisSettings::silenceTimeout with some bytes sent
    TimeLimit,  // past WhoisSettings::totalTimeout with some bytes sent
};

// One WHOIS exchange at a time (RFC 3912): connect over IPv4, send the query and CR LF, read
// until the server closes. QueryWhois blocks its caller, so the window runs it on a worker;
// Stop is safe from any thread.
class WhoisClient {
public:
    using ProgressHandler = std::function<void(const LookupProgress&)>;

    explicit WhoisClient(WhoisSettings settings = {});
    ~WhoisClient();
    WhoisClient(const WhoisClient&) = delete;
    WhoisClient& operator=(const WhoisClient&) = delete;

    // Returns every byte the server sent, unchanged. Throws WhoisError. Fails at once with
    // AlreadyConnected while another exchange holds the connection, and with Stopped, before
    // it touches the network, when `stop` was raised before the exchange began: the owner
    // raises the flag before it calls Stop, so a stop pressed while the worker was still on
    // its way to the client is not lost.
    std::string QueryWhois(const std::string& host, const std::string& query,
                           const StopFlag* stop = nullptr);

    // How the last exchange this thread's QueryWhois returned from ended. Call it on the thread
    // that called QueryWhois, after it returned.
    WhoisExchangeEnd LastEnd() const;

    // Ends a waiting exchange promptly: before the connection is made it fails with Stopped;
    // while reading it returns what has arrived so far. Does nothing when no exchange runs.
    void Stop();

    // Called on the exchange's thread whenever the phase changes or bytes arrive.
    void SetProgressHandler(ProgressHandler handler);

private:
    class Exchange;
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace quenbrook
