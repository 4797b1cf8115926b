#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/address_v4.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include "whois/HostResolver.h"
#include "whois/WhoisClient.h"
#include "whois/WhoisError.h"

namespace quenbrook {

// The client's means of exchanging: one io_context for the client's whole life, run by the
// thread that calls QueryWhois (one at a time), and the state of the exchange running on it.
// RequestStop, the only call from other threads, posts onto the io_context, so the state below
// is touched by one thread at a time only.
//
// Keeping the io_context spares the set-up of its reactor (eventfd, epoll and timerfd and their
// registration) on every exchange. Its completions then outlive their exchange, so each one
// carries the number of the exchange it belongs to and is dropped when that one is over.
class WhoisClient::Exchange {
public:
    explicit Exchange(const WhoisSettings& settings);
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Throws WhoisError. Every call gets a new number from the caller.
    std::string Run(std::uint64_t number, const std::string& host, const std::string& query,
                    ProgressHandler progress);
    void RequestStop(std::uint64_t number);
    // Of the last Run, on its thread once it has returned.
    WhoisExchangeEnd End() const { return end_; }

private:
    void Resolve();
    void Connect(const asio::ip::address_v4& address);
    void SendQuery();
    void AwaitAnswer();
    void ReceiveAvailable();
    void ArmDeadline();
    void ArmSilence(std::chrono::steady_clock::duration after);
    void ArmTotal();
    // Ends an exchange that a time-out cut short: with what arrived, or timed out without it.
    void EndEarly(WhoisExchangeEnd end);
    void Stop();
    void Fail(WhoisFailure kind, const std::error_code& error);
    void Finish();
    void Report(LookupPhase phase);
    // Wraps a completion so that it runs only while its own exchange is.
    template <typename Step>
    auto Guarded(Step step);
    void WaitFor(asio::socket_base::wait_type what, WhoisFailure kind, void (Exchange::*next)());

    const WhoisSettings settings_;
    asio::io_context io_{1};
    // Nothing the exchange waits for is then needed to keep run_one waiting, and the io_context
    // never stops, so it needs no restart between exchanges.
    asio::executor_work_guard<asio::io_context::executor_type> keepRunning_{io_.get_executor()};
    HostResolver resolver_{io_};
    asio::ip::tcp::socket socket_{io_};
    asio::steady_timer deadline_{io_};
    asio::steady_timer silence_{io_};
    asio::steady_timer total_{io_};

    std::uint64_t number_ = 0;
    ProgressHandler progress_;
    std::string host_;
    std::string queryLine_;
    std::size_t querySent_ = 0;
    std::string answer_;
    std::size_t received_ = 0;
    std::chrono::steady_clock::time_point lastHeard_;
    bool deadlineArmed_ = false;
    bool silenceWaiting_ = false;
    bool connected_ = false;
    bool finished_ = true;
    WhoisExchangeEnd end_ = WhoisExchangeEnd::Closed;
    std::optional<WhoisError> failure_;
};

}  // namespace quenbrook
