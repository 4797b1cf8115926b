/*
 * Runs one query exchange over loopback on an Asio io_context. Exchange chains a connect, one
 * write of the query plus CR LF, and reads until end of stream, each step started from the
 * previous step's completion handler. The handlers capture `this`, so AsioExchange keeps the
 * Exchange on its stack and runs the context dry before asking for the result. Any error ends the
 * chain, closes the socket, and is rethrown by Result.
 */
#include "AsioExchange.h"

#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>
#include <cstddef>
#include <system_error>
#include <utility>

namespace quenbrook::bench {

namespace {

constexpr std::size_t kReceiveSize = 32'768;

class Exchange {
public:
    Exchange(asio::io_context& io, std::string_view query) : socket_(io), line_(query) {
        // The server answers only after a CR LF, so the line must end with one.
        line_ += "\r\n";
    }

    void Start(std::uint16_t port) {
        socket_.async_connect({asio::ip::address_v4::loopback(), port},
                              [this](const std::error_code& error) {
                                  if (!Failed(error)) {
                                      Send();
                                  }
                              });
    }

    std::string Result() {
        if (error_) {
            throw std::system_error(error_);
        }
        // Each read first grows answer_ by kReceiveSize, so it is trimmed to the bytes received: a
        // 2048-byte answer leaves it at 34816 (2048 + 32768) when EOF arrives, and 2048 after
        // this.
        answer_.resize(filled_);
        return std::move(answer_);
    }

private:
    void Send() {
        asio::async_write(socket_, asio::buffer(line_),
                          [this](const std::error_code& error, std::size_t /*bytes*/) {
                              if (!Failed(error)) {
                                  Receive();
                              }
                          });
    }

    void Receive() {
        answer_.resize(filled_ + kReceiveSize);
        socket_.async_read_some(asio::buffer(answer_.data() + filled_, kReceiveSize),
                                [this](const std::error_code& error, std::size_t bytes) {
                                    // EOF is the normal end and is not recorded as an error;
                                    // closing the socket leaves no work, so run returns.
                                    if (error == asio::error::eof) {
                                        socket_.close();
                                        return;
                                    }
                                    if (!Failed(error)) {
                                        filled_ += bytes;
                                        Receive();
                                    }
                                });
    }

    bool Failed(const std::error_code& error) {
        if (error) {
            error_ = error;
            std::error_code ignored;
            socket_.close(ignored);
        }
        return static_cast<bool>(error);
    }

    asio::ip::tcp::socket socket_;
    std::string line_;
    std::string answer_;
    std::size_t filled_ = 0;
    std::error_code error_;
};

}  // namespace

std::string AsioExchange(asio::io_context& io, std::uint16_t port, std::string_view query) {
    Exchange exchange(io, query);
    exchange.Start(port);
    // A kept io_context has stopped after its last run; without restart, this run would return at
    // once.
    io.restart();
    io.run();
    return exchange.Result();
}

}  // namespace quenbrook::bench
