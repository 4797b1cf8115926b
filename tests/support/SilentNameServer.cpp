/*
 * Binds a UDP socket on the silent name server's fixed loopback address and port. One background
 * thread counts the datagrams that arrive and never replies. The destructor sets an atomic flag,
 * joins that thread and only then closes the socket. WaitForQuery polls the shared count.
 */
#include "SilentNameServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "SilentNameServerAddress.h"

namespace quenbrook::test {

namespace {

// Set by with-silent-resolver, which preloads the resolver that asks this server.
bool ResolverAsksUs() {
    return std::getenv("QUENBROOK_SILENT_RESOLVER") != nullptr;
}

}  // namespace

SilentNameServer::SilentNameServer() {
    if (!ResolverAsksUs()) {
        throw std::runtime_error(
            "no resolver asks the silent name server: run under "
            "tests/support/with-silent-resolver");
    }
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(kSilentNameServerPort);
    ::inet_pton(AF_INET, kSilentNameServerAddress, &address.sin_addr);
    // A failed socket call and a failed bind both end in the same exception; the descriptor is
    // closed only when the socket was actually opened.
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        throw std::runtime_error("cannot listen on the silent name server's address");
    }
    reader_ = std::thread([this] {
        // Wakes every few milliseconds to see whether the destructor waits.
        constexpr int kPollMs = 20;
        // The 20 ms poll timeout bounds how long the destructor's join can wait after it sets
        // stopping_.
        while (!stopping_) {
            pollfd ready{fd_, POLLIN, 0};
            if (::poll(&ready, 1, kPollMs) > 0) {
                char query[512];
                // A query counts only when recv returns bytes; its contents are never read.
                if (::recv(fd_, query, sizeof query, 0) > 0) {
                    ++queries_;
                }
            }
        }
    });
}

SilentNameServer::~SilentNameServer() {
    stopping_ = true;
    // The join comes before the close, so the reader never polls a descriptor that has already
    // been closed.
    reader_.join();
    ::close(fd_);
}

bool SilentNameServer::WaitForQuery() const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The count is checked every millisecond, so a query that arrives within 5 s is seen about 1
    // ms later at most.
    while (queries_ == 0) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace quenbrook::test
