#include "WhoisExchange.h"

#include <algorithm>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <asio/write.hpp>
#include <cctype>
#include <string_view>
#include <utility>

namespace quenbrook {

namespace {

bool IsLocalhost(const std::string& host) {
    static constexpr std::string_view kName = "localhost";
    return std::equal(host.begin(), host.end(), kName.begin(), kName.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

}  // namespace

WhoisClient::Exchange::Exchange(const WhoisSettings& settings, ProgressHandler progress)
    : settings_(settings), progress_(std::move(progress)) {}

WhoisClient::Exchange::~Exchange() {
    std::error_code ignored;
    socket_.close(ignored);
}

std::string WhoisClient::Exchange::Run(const std::string& host, const std::string& query) {
    host_ = host;
    line_ = query + "\r\n";
    Report(WhoisPhase::Resolving);
    std::error_code notDotted;
    const asio::ip::address_v4 dotted = asio::ip::make_address_v4(host, notDotted);
    if (IsLocalhost(host)) {
        Connect(asio::ip::address_v4::loopback());
    } else if (!notDotted) {
        Connect(dotted);
    } else {
        resolver_.Resolve(
            host, [this](const std::error_code& error, const asio::ip::address_v4& address) {
                if (error) {
                    Fail(WhoisFailure::Resolve, error);
                } else {
                    Connect(address);
                }
            });
    }
    io_.run();
    if (failure_) {
        throw *failure_;
    }
    answer_.resize(filled_);
    return std::move(answer_);
}

void WhoisClient::Exchange::RequestStop() {
    asio::post(io_, [this] { Stop(); });
}

void WhoisClient::Exchange::Connect(const asio::ip::address_v4& address) {
    if (finished_) {
        return;
    }
    Report(WhoisPhase::Connecting);
    std::error_code error;
    socket_.open(asio::ip::tcp::v4(), error);
    if (error) {
        Fail(WhoisFailure::Connect, error);
        return;
    }
    deadline_.expires_after(settings_.connectTimeout);
    deadline_.async_wait([this](const std::error_code& waited) {
        if (!waited && !connected_) {
            Fail(WhoisFailure::TimedOut, asio::error::timed_out);
        }
    });
    socket_.async_connect({address, settings_.port}, [this](const std::error_code& connectError) {
        if (finished_) {
            return;
        }
        if (connectError) {
            Fail(WhoisFailure::Connect, connectError);
            return;
        }
        connected_ = true;
        deadline_.cancel();
        Report(WhoisPhase::Receiving);
        Send();
    });
}

void WhoisClient::Exchange::Send() {
    // One write of the whole line, so that the server sees the query exactly as given.
    asio::async_write(socket_, asio::buffer(line_),
                      [this](const std::error_code& error, std::size_t /*bytes*/) {
                          if (finished_) {
                              return;
                          }
                          if (error) {
                              Fail(WhoisFailure::Send, error);
                              return;
                          }
                          Receive();
                      });
}

void WhoisClient::Exchange::Receive() {
    // Reading straight into the answer's tail spares a copy per receive; resize grows the
    // capacity geometrically. One byte beyond the limit is enough to see it crossed.
    const std::size_t room = settings_.answerLimit - std::min(settings_.answerLimit, filled_) + 1;
    const std::size_t size = std::min(settings_.receiveSize, room);
    answer_.resize(filled_ + size);
    socket_.async_read_some(
        asio::buffer(answer_.data() + filled_, size),
        [this](const std::error_code& error, std::size_t bytes) { Received(error, bytes); });
}

void WhoisClient::Exchange::Received(const std::error_code& error, std::size_t bytes) {
    if (finished_) {
        return;
    }
    if (error == asio::error::eof) {
        Finish();
        return;
    }
    if (error) {
        Fail(WhoisFailure::Receive, error);
        return;
    }
    filled_ += bytes;
    if (filled_ > settings_.answerLimit) {
        Fail(WhoisFailure::TooLarge, asio::error::message_size);
        return;
    }
    Report(WhoisPhase::Receiving);
    Receive();
}

void WhoisClient::Exchange::Stop() {
    if (finished_) {
        return;
    }
    if (connected_) {
        Finish();
    } else {
        Fail(WhoisFailure::Stopped, asio::error::operation_aborted);
    }
}

void WhoisClient::Exchange::Fail(WhoisFailure kind, const std::error_code& error) {
    if (finished_) {
        return;
    }
    failure_.emplace(kind, error.message());
    answer_.clear();
    filled_ = 0;
    Finish();
}

void WhoisClient::Exchange::Finish() {
    finished_ = true;
    resolver_.Abandon();
    deadline_.cancel();
    std::error_code ignored;
    socket_.close(ignored);
}

void WhoisClient::Exchange::Report(WhoisPhase phase) {
    if (progress_) {
        progress_(WhoisProgress{phase, host_, filled_});
    }
}

}  // namespace quenbrook
