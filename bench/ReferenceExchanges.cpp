/*
 * Runs two reference WHOIS exchanges against a server on the loopback address: a blocking one on
 * raw POSIX sockets and an asynchronous one on Asio. Both send the query followed by CR LF, then
 * read into the answer's tail, one receive-size piece at a time, until the server closes, and trim
 * the answer to the bytes actually read. The Asio side chains connect, write and reads as
 * completion handlers on one Exchange object. Any failing step records its error and closes the
 * socket, so the io_context runs out of work and Result rethrows the error as std::system_error.
 */
#include "ReferenceExchanges.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <cerrno>
#include <cstddef>
#include <system_error>
#include <utility>

#include "whois/WhoisSettings.h"

namespace quenbrook::bench {

namespace {

// Taken from a default-constructed WhoisSettings at compile time, so both exchanges read in the
// same piece size as the core's default.
constexpr std::size_t kReceiveSize = WhoisSettings{}.receiveSize;

// The errno read here must come straight after the failing call, before anything else can
// overwrite it.
[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Owns one IPv4 TCP descriptor for the length of PosixExchange. The destructor closes it on every
// exit, including the throws after connect or send. Copying is deleted so that only one object
// ever closes a given descriptor.
class Socket {
public:
    Socket() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        if (fd_ < 0) {
            ThrowErrno("socket");
        }
    }
    ~Socket() { ::close(fd_); }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;

    int Fd() const { return fd_; }

private:
    int fd_;
};

// Every handler captures `this`, so the object must outlive io.run(); AsioExchange keeps it on its
// own stack until Result has been read.
class Exchange {
public:
    // line_ is a member because async_write reads its buffer after Send returns.
    Exchange(asio::io_context& io, std::string_view query) : socket_(io), line_(query) {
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

    // Call only after io.run() has returned. answer_ still holds the unused tail of the last
    // piece, so it is cut back to filled_ before being moved out.
    std::string Result() {
        if (error_) {
            throw std::system_error(error_);
        }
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

    // Each round grows the string one piece past the bytes kept so far, e.g. 300 filled gives a
    // size of 300 plus kReceiveSize, and reads into that tail.
    void Receive() {
        answer_.resize(filled_ + kReceiveSize);
        socket_.async_read_some(asio::buffer(answer_.data() + filled_, kReceiveSize),
                                [this](const std::error_code& error, std::size_t bytes) {
                                    // EOF is the normal end: closing without setting error_ leaves
                                    // no work pending, so io.run() returns and Result yields the
                                    // answer.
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

    // The error_code overload of close is used so that closing cannot throw from inside a handler;
    // a true result tells the caller to stop the chain.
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

std::string PosixExchange(std::uint16_t port, std::string_view query) {
    const Socket socket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ThrowErrno("connect");
    }
    std::string line(query);
    line += "\r\n";
    // send may accept fewer bytes than offered, so it is repeated from `sent`. MSG_NOSIGNAL turns
    // a peer that has closed into an EPIPE error instead of a SIGPIPE.
    for (std::size_t sent = 0; sent < line.size();) {
        const ssize_t n = ::send(socket.Fd(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            ThrowErrno("send");
        }
        sent += static_cast<std::size_t>(n);
    }
    std::string answer;
    std::size_t filled = 0;
    for (;;) {
        // std::string doubles its capacity as it grows, so this resize copies rarely.
        answer.resize(filled + kReceiveSize);
        const ssize_t n = ::recv(socket.Fd(), answer.data() + filled, kReceiveSize, 0);
        // Zero means the server has shut down its side, which marks the end of the answer.
        if (n == 0) {
            break;
        }
        if (n < 0) {
            // An interrupted recv is retried; the resize above leaves the string unchanged because
            // filled has not moved.
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno("recv");
        }
        filled += static_cast<std::size_t>(n);
    }
    answer.resize(filled);
    return answer;
}

std::string AsioExchange(asio::io_context& io, std::uint16_t port, std::string_view query) {
    Exchange exchange(io, query);
    exchange.Start(port);
    // restart is needed when `io` has already run to completion before, since run() would
    // otherwise return at once without doing the exchange.
    io.restart();
    io.run();
    return exchange.Result();
}

}  // namespace quenbrook::bench
