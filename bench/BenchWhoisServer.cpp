#include "BenchWhoisServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

namespace quenbrook::bench {

namespace {

[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

BenchWhoisServer::BenchWhoisServer(std::string answer) : answer_(std::move(answer)) {
    int wake[2];
    // The pipe comes first so that a failure to listen can close it together with the socket.
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ThrowErrno("pipe2");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    // Port 0 in the zeroed address lets the kernel pick a free port, which getsockname reads back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listenFd_ < 0 ||
        ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
        ::listen(listenFd_, SOMAXCONN) != 0) {
        // errno is saved before the close calls below can change it.
        const int error = errno;
        for (const int fd : {listenFd_, wakeRead_, wakeWrite_}) {
            if (fd >= 0) {
                ::close(fd);
            }
        }
        throw std::system_error(error, std::generic_category(), "listen");
    }
    port_ = ntohs(address.sin_port);
    // The thread starts last, once port_ and all descriptors are set, because Loop reads them.
    thread_ = std::thread([this] { Loop(); });
}

BenchWhoisServer::~BenchWhoisServer() {
    // Never read, the byte keeps the pipe readable, so every later wait ends at once too.
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
    // The join comes before the closes, so the thread never polls a closed descriptor.
    thread_.join();
    ::close(listenFd_);
    ::close(wakeRead_);
    ::close(wakeWrite_);
}

bool BenchWhoisServer::WaitFor(int fd, short events) const {
    pollfd fds[2] = {{fd, events, 0}, {wakeRead_, POLLIN, 0}};
    for (;;) {
        const int ready = ::poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // The result is false when poll fails with anything but EINTR, or when the wake pipe is
        // readable even if fd is ready as well, so stopping wins over pending work.
        return ready > 0 && fds[1].revents == 0;
    }
}

void BenchWhoisServer::Loop() {
    while (WaitFor(listenFd_, POLLIN)) {
        // The accepted socket is non-blocking, so recv and send return EAGAIN and go back to
        // WaitFor, where a stop can end them.
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        Serve(fd);
        ::close(fd);
    }
}

void BenchWhoisServer::Serve(int fd) {
    // The query ends with CR LF; its content does not matter here.
    char previous = 0;
    bool lineEnded = false;
    while (!lineEnded) {
        char buffer[512];
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!WaitFor(fd, POLLIN)) {
                return;
            }
            continue;
        }
        // 0 means the peer closed before a full line; either way the connection ends without an
        // answer.
        if (got <= 0) {
            return;
        }
        for (ssize_t i = 0; i < got; ++i) {
            // previous carries over between recv calls, so a CR at the end of one read and an LF
            // at the start of the next still end the line.
            lineEnded = lineEnded || (previous == '\r' && buffer[i] == '\n');
            previous = buffer[i];
        }
    }
    for (std::size_t sent = 0; sent < answer_.size();) {
        // send may take part of the buffer; MSG_NOSIGNAL turns a closed peer into an error return
        // rather than SIGPIPE.
        const ssize_t n = ::send(fd, answer_.data() + sent, answer_.size() - sent, MSG_NOSIGNAL);
        if (n >= 0) {
            sent += static_cast<std::size_t>(n);
        } else if (errno == EAGAIN || errno == EINTR) {
            if (!WaitFor(fd, POLLOUT)) {
                return;
            }
        } else {
            return;
        }
    }
}

std::string SyntheticAnswer(std::size_t size, LineBreaks breaks) {
    static constexpr std::array<std::string_view, 8> kLines = {
        "Domain Name: EXAMPLE-BENCH.TEST",
        "Registry Domain ID: 2336799_DOMAIN_COM-VRSN",
        "Registrar WHOIS Server: whois.registrar.example",
        "Updated Date: 2024-08-14T07:01:44Z",
        "Domain Status: clientTransferProhibited "
        "https://icann.example/epp#clientTransferProhibited",
        "Name Server: A.IANA-SERVERS.NET",
        "",
        "% This query returned 1 object.",
    };
    const std::string_view lineBreak = breaks == LineBreaks::CrLf ? "\r\n" : "\n";
    std::string answer;
    // The 128 spare bytes cover the last line, which can run past size before the trim.
    answer.reserve(size + 128);
    for (std::size_t i = 0; answer.size() < size; ++i) {
        answer.append(kLines[i % kLines.size()]);
        answer.append(lineBreak);
    }
    // The trim may cut the last line midway; size 0 skips the loop and gives an empty string.
    answer.resize(size);
    return answer;
}

}  // namespace quenbrook::bench
