#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/address_v4.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/steady_timer.hpp>
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

#include "HostResolver.h"
#include "WhoisClient.h"
#include "WhoisError.h"

namespace quenbrook {

// One run of the WHOIS exchange. Everything happens as handlers on its own io_context, run by
// the thread that called QueryWhois; RequestStop, the only call from other threads, posts onto
// that io_context, so the state below is touched by one thread only.
class WhoisClient::Exchange {
public:
    Exchange(const WhoisSettings& settings, ProgressHandler progress);
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    // Throws WhoisError.
    std::string Run(const std::string& host, const std::string& query);
    void RequestStop();

private:
    void Connect(const asio::ip::address_v4& address);
    void Send();
    void Receive();
    void Received(const std::error_code& error, std::size_t bytes);
    void Stop();
    void Fail(WhoisFailure kind, const std::error_code& error);
    void Finish();
    void Report(WhoisPhase phase);

    WhoisSettings settings_;
    ProgressHandler progress_;
    asio::io_context io_{1};
    HostResolver resolver_{io_};
    asio::ip::tcp::socket socket_{io_};
    asio::steady_timer deadline_{io_};
    std::string host_;
    std::string line_;
    std::string answer_;
    std::size_t filled_ = 0;
    bool connected_ = false;
    bool finished_ = false;
    std::optional<WhoisError> failure_;
};

}  // namespace quenbrook
