#include "whois/WhoisExchange.h"

#include <sys/socket.h>

#include <algorithm>
#include <asio/error.hpp>
#include <asio/post.hpp>
#include <cerrno>
#include <utility>

#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

bool IsLocalhost(const std::string& host) {
    return SameIgnoringAsciiCase(host, "localhost");
}

bool WouldBlock(const std::error_code& error) {
    return error == asio::error::would_block || error == asio::error::try_again;
}

}  // namespace

template <typename Step>
auto WhoisClient::Exchange::Guarded(Step step) {
    return [this, number = number_, step = std::move(step)](auto&&... args) mutable {
        if (number == number_ && !finished_) {
            step(std::forward<decltype(args)>(args)...);
        }
    };
}

WhoisClient::Exchange::Exchange(const WhoisSettings& settings) : settings_(settings) {}

std::string WhoisClient::Exchange::Run(std::uint64_t number, const std::string& host,
                                       const std::string& query, ProgressHandler progress) {
    number_ = number;
    progress_ = std::move(progress);
    host_ = host;
    queryLine_ = query + "\r\n";
    querySent_ = 0;
    answer_.clear();
    received_ = 0;
    deadlineArmed_ = false;
    connected_ = false;
    finished_ = false;
    end_ = WhoisExchangeEnd::Closed;
    failure_.reset();
    // A progress handler that throws leaves by this way; the socket must not stay open.
    struct Closer {
        Exchange& exchange;
        ~Closer() {
            if (!exchange.finished_) {
                exchange.Finish();
            }
            exchange.progress_ = nullptr;
        }
    } closer{*this};

    Report(LookupPhase::Resolving);
    ArmTotal();
    Resolve();
    while (!finished_) {
        io_.run_one();
    }
    if (failure_) {
        throw *failure_;
    }
    answer_.resize(received_);
    return std::exchange(answer_, {});
}

void WhoisClient::Exchange::RequestStop(std::uint64_t number) {
    asio::post(io_, [this, number] {
        if (number == number_ && !finished_) {
            Stop();
        }
    });
}

void WhoisClient::Exchange::Resolve() {
    std::error_code notDotted;
    const asio::ip::address_v4 dotted = asio::ip::make_address_v4(host_, notDotted);
    if (IsLocalhost(host_)) {
        Connect(asio::ip::address_v4::loopback());
    } else if (!notDotted) {
        Connect(dotted);
    } else {
        resolver_.Resolve(host_, Guarded([this](const std::error_code& error,
                                                const asio::ip::address_v4& address) {
                              if (error) {
                                  Fail(WhoisFailure::Resolve, error);
                              } else {
                                  Connect(address);
                              }
                          }));
    }
}

// Asio's own async_connect always waits for the reactor to report the socket writable, and
// then polls it and asks for its error: four system calls per exchange even where the kernel
// has finished the handshake before connect returns, as it has on loopback. Connecting without
// waiting and sending the query at once lets the send tell how the connection went.
void WhoisClient::Exchange::Connect(const asio::ip::address_v4& address) {
    Report(LookupPhase::Connecting);
    std::error_code error;
    socket_.open(asio::ip::tcp::v4(), error);
    if (!error) {
        socket_.non_blocking(true, error);
    }
    if (error) {
        Fail(WhoisFailure::Connect, error);
        return;
    }
    const asio::ip::tcp::endpoint endpoint(address, settings_.port);
    if (::connect(socket_.native_handle(), endpoint.data(),
                  static_cast<socklen_t>(endpoint.size())) != 0 &&
        errno != EINPROGRESS && errno != EINTR) {
        Fail(WhoisFailure::Connect, std::error_code(errno, asio::error::get_system_category()));
        return;
    }
    SendQuery();
}

// The whole line in one send, so that the server sees the query exactly as given. Until the
// connection is made the send cannot take anything: it waits (within the connect time-out)
// while the handshake runs, and a refused or unreachable server shows as its failure.
void WhoisClient::Exchange::SendQuery() {
    std::error_code error;
    querySent_ += socket_.send(
        asio::buffer(queryLine_.data() + querySent_, queryLine_.size() - querySent_), 0, error);
    if (WouldBlock(error)) {
        if (!connected_) {
            ArmDeadline();
        }
        WaitFor(asio::socket_base::wait_write,
                connected_ ? WhoisFailure::Send : WhoisFailure::Connect, &Exchange::SendQuery);
        return;
    }
    if (error) {
        Fail(connected_ ? WhoisFailure::Send : WhoisFailure::Connect, error);
        return;
    }
    if (!connected_) {
        connected_ = true;
        deadline_.cancel();
        if (settings_.silenceTimeout.count() > 0) {
            lastHeard_ = std::chrono::steady_clock::now();
            ArmSilence(settings_.silenceTimeout);
        }
        Report(LookupPhase::Receiving);
    }
    if (querySent_ < queryLine_.size()) {
        WaitFor(asio::socket_base::wait_write, WhoisFailure::Send, &Exchange::SendQuery);
        return;
    }
    AwaitAnswer();
}

void WhoisClient::Exchange::AwaitAnswer() {
    WaitFor(asio::socket_base::wait_read, WhoisFailure::Receive, &Exchange::ReceiveAvailable);
}

// Receives what the socket holds straight into the answer's tail (resize grows the capacity
// geometrically; one byte beyond the limit is enough to see it crossed), until it holds no
// more or the server has closed.
void WhoisClient::Exchange::ReceiveAvailable() {
    for (;;) {
        const std::size_t room =
            settings_.answerLimit - std::min(settings_.answerLimit, received_) + 1;
        const std::size_t size = std::min(settings_.receiveSize, room);
        answer_.resize(received_ + size);
        std::error_code error;
        const std::size_t bytes =
            socket_.receive(asio::buffer(answer_.data() + received_, size), 0, error);
        if (WouldBlock(error)) {
            AwaitAnswer();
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
        received_ += bytes;
        if (settings_.silenceTimeout.count() > 0) {
            lastHeard_ = std::chrono::steady_clock::now();
        }
        if (received_ > settings_.answerLimit) {
            Fail(WhoisFailure::TooLarge, asio::error::message_size);
            return;
        }
        Report(LookupPhase::Receiving);
        // A full receive means more is likely waiting. Going back to the io_context between
        // them lets a stop request in while a fast server keeps the socket full.
        if (bytes == size) {
            asio::post(io_, Guarded([this] { ReceiveAvailable(); }));
            return;
        }
    }
}

void WhoisClient::Exchange::ArmDeadline() {
    if (deadlineArmed_) {
        return;
    }
    deadlineArmed_ = true;
    deadline_.expires_after(settings_.connectTimeout);
    deadline_.async_wait(Guarded([this](const std::error_code& error) {
        if (!error && !connected_) {
            Fail(WhoisFailure::TimedOut, asio::error::timed_out);
        }
    }));
}

// Armed once per silent stretch rather than once per receive: on expiry it looks at when the
// server was last heard and waits again for the rest when it has been heard since. The wait
// outlives its exchange and serves whichever one runs when it expires (each arms it at a later
// time than the one before, so it is never late): setting the timer again for every exchange
// cost a system call each.
void WhoisClient::Exchange::ArmSilence(std::chrono::steady_clock::duration after) {
    if (silenceWaiting_) {
        return;
    }
    silenceWaiting_ = true;
    silence_.expires_after(after);
    silence_.async_wait([this](const std::error_code& error) {
        silenceWaiting_ = false;
        if (error || finished_ || !connected_) {
            return;
        }
        const auto heardAgo = std::chrono::steady_clock::now() - lastHeard_;
        if (heardAgo < settings_.silenceTimeout) {
            ArmSilence(settings_.silenceTimeout - heardAgo);
        } else {
            EndEarly(WhoisExchangeEnd::Silent);
        }
    });
}

// Unlike the silence, armed for every exchange that has a limit: only the registry's hops
// have one, and they make one exchange per hop.
void WhoisClient::Exchange::ArmTotal() {
    if (settings_.totalTimeout.count() <= 0) {
        return;
    }
    total_.expires_after(settings_.totalTimeout);
    total_.async_wait(Guarded([this](const std::error_code& error) {
        if (!error) {
            EndEarly(WhoisExchangeEnd::TimeLimit);
        }
    }));
}

void WhoisClient::Exchange::EndEarly(WhoisExchangeEnd end) {
    if (received_ == 0) {
        Fail(WhoisFailure::TimedOut, asio::error::timed_out);
        return;
    }
    end_ = end;
    Finish();
}

void WhoisClient::Exchange::WaitFor(asio::socket_base::wait_type what, WhoisFailure kind,
                                    void (Exchange::*next)()) {
    socket_.async_wait(what, Guarded([this, kind, next](const std::error_code& error) {
                           if (error) {
                               Fail(kind, error);
                           } else {
                               (this->*next)();
                           }
                       }));
}

void WhoisClient::Exchange::Stop() {
    if (connected_) {
        end_ = WhoisExchangeEnd::Stopped;
        Finish();
    } else {
        Fail(WhoisFailure::Stopped, asio::error::operation_aborted);
    }
}

void WhoisClient::Exchange::Fail(WhoisFailure kind, const std::error_code& error) {
    failure_.emplace(kind, error.message());
    answer_ = std::string();
    received_ = 0;
    Finish();
}

void WhoisClient::Exchange::Finish() {
    finished_ = true;
    resolver_.Abandon();
    deadline_.cancel();
    if (settings_.totalTimeout.count() > 0) {
        total_.cancel();
    }
    std::error_code ignored;
    socket_.close(ignored);
}

void WhoisClient::Exchange::Report(LookupPhase phase) {
    if (progress_) {
        progress_(LookupProgress{phase, host_, received_});
    }
}

}  // namespace quenbrook
