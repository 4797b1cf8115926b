/*
 * Performs one blocking line-and-reply exchange with plain sockets over IPv4 loopback. A small
 * RAII Socket owns the descriptor and closes it on every exit, thrown ones included. PosixExchange
 * connects, sends the whole query line, then reads until the peer closes, growing the answer
 * buffer as it goes.
 */
#include "PosixExchange.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace quenbrook::bench {

namespace {

// errno is read when this runs, so it must be called straight after the failing system call.
[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

class Socket {
public:
    // SOCK_CLOEXEC keeps the descriptor out of any child this process spawns.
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

}  // namespace

std::string PosixExchange(std::uint16_t port, std::string_view query, std::size_t receiveSize) {
    const Socket socket;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Loopback only: port is converted to network byte order, and the address is 127.0.0.1.
    if (::connect(socket.Fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ThrowErrno("connect");
    }
    std::string line(query);
    line += "\r\n";
    // send may write fewer bytes than asked, so the loop resumes from `sent` until the whole line
    // is out.
    for (std::size_t sent = 0; sent < line.size();) {
        // MSG_NOSIGNAL turns a closed peer into a send error instead of a SIGPIPE that would end
        // the process.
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
        answer.resize(filled + receiveSize);
        // Each pass lets recv fill up to receiveSize bytes past what is already filled, so no byte
        // is overwritten.
        const ssize_t n = ::recv(socket.Fd(), answer.data() + filled, receiveSize, 0);
        // Zero bytes means the server closed the connection, which is the only normal way out of
        // the loop.
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            ThrowErrno("recv");
        }
        filled += static_cast<std::size_t>(n);
    }
    // Trims the unused tail of the last reservation; an empty reply yields an empty string.
    answer.resize(filled);
    return answer;
}

}  // namespace quenbrook::bench
