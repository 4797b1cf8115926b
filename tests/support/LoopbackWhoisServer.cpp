/*
 * Runs a WHOIS server on loopback for tests: the constructor binds a kernel-picked port and starts
 * an acceptor thread, and each accepted connection gets a worker thread that serves it according
 * to the Behaviour current when it was accepted. A worker records the query, sends the answer in
 * chunks if asked, then ends the connection by closing, resetting or holding it open. Two pipes
 * wake the threads: the destructor's byte on the wake pipe ends every wait for good, and Release's
 * byte on the release pipe ends held connections. Finished workers queue their list positions for
 * the acceptor to join. Also provides a port that refuses connections and a listener whose backlog
 * is kept full.
 */
#include "LoopbackWhoisServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <future>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace quenbrook::test {

namespace {

// errno is read at the throw, so this must follow the failing call with nothing in between.
[[noreturn]] void ThrowErrno(const char* what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// An address that does not parse as dotted IPv4 throws rather than binding to zero.
sockaddr_in LoopbackAddress(std::uint16_t port, const std::string& dotted = "127.0.0.1") {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    if (::inet_pton(AF_INET, dotted.c_str(), &address.sin_addr) != 1) {
        throw std::invalid_argument("not a dotted IPv4 address: " + dotted);
    }
    return address;
}

int Connect(int fd, const sockaddr_in& address) {
    return ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

// A TCP socket bound to the address and port; port 0 is replaced by the one the kernel picks.
int BoundSocket(std::uint16_t& port, const std::string& dotted = "127.0.0.1") {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ThrowErrno("socket");
    }
    // SO_REUSEADDR lets a port just closed by an earlier test be bound again at once.
    const int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    sockaddr_in address = LoopbackAddress(port, dotted);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        // errno is saved before close, which could overwrite it.
        const int error = errno;
        ::close(fd);
        throw std::system_error(error, std::generic_category(), "bind");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Keeps the existing flags and adds O_NONBLOCK, so a connect returns EINPROGRESS instead of
// blocking.
void SetNonBlocking(int fd) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Waits until fd is ready for events or any of the wake descriptors becomes readable.
// Returns true when fd is ready (or in error), false when woken or timed out.
bool WaitFor(int fd, short events, int wakeA, int wakeB, int timeoutMs) {
    // With wakeB below zero only the first two entries are polled; a timeout of -1 waits without
    // limit.
    pollfd fds[3] = {{fd, events, 0}, {wakeA, POLLIN, 0}, {wakeB, POLLIN, 0}};
    const nfds_t count = wakeB >= 0 ? 3 : 2;
    for (;;) {
        const int ready = ::poll(fds, count, timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        // A timeout, a poll error other than EINTR, or a readable wake descriptor all return
        // false, even when fd is also ready; POLLERR and POLLHUP on fd count as ready.
        if (ready <= 0 || fds[1].revents != 0 || (count == 3 && fds[2].revents != 0)) {
            return false;
        }
        return fds[0].revents != 0;
    }
}

}  // namespace

Behaviour Behaviour::Answer(std::string bytes) {
    Behaviour behaviour;
    behaviour.answer = std::move(bytes);
    return behaviour;
}

// A size of 0 makes SendAnswer send the whole answer as one chunk; the delay falls only between
// chunks, never before the first.
Behaviour Behaviour::Chunked(std::string bytes, std::size_t size, std::chrono::milliseconds delay) {
    Behaviour behaviour = Answer(std::move(bytes));
    behaviour.chunkSize = size;
    behaviour.chunkDelay = delay;
    return behaviour;
}

Behaviour Behaviour::CloseSilently() {
    return Behaviour{};
}

// With no answer, SendAnswer sends nothing and the reset comes straight after the query is read.
Behaviour Behaviour::ResetBeforeData() {
    Behaviour behaviour;
    behaviour.ending = Ending::Reset;
    return behaviour;
}

Behaviour Behaviour::ResetAfter(std::string bytes) {
    Behaviour behaviour = Answer(std::move(bytes));
    behaviour.ending = Ending::Reset;
    return behaviour;
}

Behaviour Behaviour::CloseWithoutReading() {
    Behaviour behaviour;
    behaviour.readQuery = false;
    return behaviour;
}

// The given bytes go out first, then the connection stays open until Release, shutdown or the
// client's hang-up.
Behaviour Behaviour::HoldOpen(std::string bytesFirst) {
    Behaviour behaviour = Answer(std::move(bytesFirst));
    behaviour.ending = Ending::Hold;
    return behaviour;
}

// One byte per chunk with TCP_NODELAY set, so Nagle's algorithm does not join the bytes into one
// segment.
Behaviour Behaviour::Dripped(std::string bytes, std::chrono::milliseconds delay) {
    Behaviour behaviour = Chunked(std::move(bytes), 1, delay);
    behaviour.noDelay = true;
    return behaviour;
}

// The worker waits for the query to arrive and closes with it still unread in the socket.
Behaviour Behaviour::CloseUnread() {
    Behaviour behaviour;
    behaviour.readQuery = false;
    behaviour.awaitQueryUnread = true;
    return behaviour;
}

LoopbackWhoisServer::LoopbackWhoisServer(Behaviour behaviour)
    : behaviour_(std::make_shared<const Behaviour>(std::move(behaviour))) {
    // The wake pipe is made first; if the release pipe fails, the two wake ends are closed by hand
    // before rethrowing.
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC) != 0) {
        ThrowErrno("pipe2");
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    int release[2];
    if (::pipe2(release, O_CLOEXEC) != 0) {
        const int error = errno;
        ::close(wakeRead_);
        ::close(wakeWrite_);
        throw std::system_error(error, std::generic_category(), "pipe2");
    }
    releaseRead_ = release[0];
    releaseWrite_ = release[1];
    // From here every descriptor is a member, so CloseAll can release whichever were opened.
    try {
        listenFd_ = BoundSocket(port_);
        if (::listen(listenFd_, SOMAXCONN) != 0) {
            ThrowErrno("listen");
        }
    } catch (...) {
        CloseAll();
        throw;
    }
    // The acceptor starts only after the socket listens, so it never polls a half-built server.
    acceptor_ = std::thread([this] { AcceptLoop(); });
}

LoopbackWhoisServer::~LoopbackWhoisServer() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The byte is never read, so the pipe stays readable and wakes every wait for good.
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(wakeWrite_, &byte, 1);
    // The acceptor is joined first so no worker is added to workers_ while it is being walked.
    acceptor_.join();
    for (auto& worker : workers_) {
        worker.join();
    }
    // Descriptors are closed only after every thread has ended, so none polls a closed or reused
    // descriptor.
    CloseAll();
}

void LoopbackWhoisServer::CloseAll() {
    for (int fd : {listenFd_, wakeRead_, wakeWrite_, releaseRead_, releaseWrite_}) {
        if (fd >= 0) {
            ::close(fd);
        }
    }
}

void LoopbackWhoisServer::SetBehaviour(Behaviour behaviour) {
    // The new Behaviour is built outside the lock; workers already serving keep their own shared
    // copy, and only later connections see this one.
    auto next = std::make_shared<const Behaviour>(std::move(behaviour));
    const std::lock_guard lock(mutex_);
    behaviour_ = std::move(next);
}

std::vector<std::string> LoopbackWhoisServer::ReceivedQueries() const {
    const std::lock_guard lock(mutex_);
    return queries_;
}

bool LoopbackWhoisServer::WaitForQueries(std::size_t count,
                                         std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // Returns false if the timeout passes first; a connection whose query was not read still
    // counts, as an empty string.
    return changed_.wait_for(lock, timeout, [&] { return queries_.size() >= count; });
}

std::size_t LoopbackWhoisServer::Accepted() const {
    const std::lock_guard lock(mutex_);
    return accepted_;
}

bool LoopbackWhoisServer::WaitForClosed(std::size_t count,
                                        std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // closed_ counts workers that have finished serving and closed their socket.
    return changed_.wait_for(lock, timeout, [&] { return closed_ >= count; });
}

// The byte is not read anywhere, so after one Release every Hold wait, current or later, ends at
// once.
void LoopbackWhoisServer::Release() {
    const char byte = 0;
    [[maybe_unused]] const auto written = ::write(releaseWrite_, &byte, 1);
}

void LoopbackWhoisServer::AcceptLoop() {
    for (;;) {
        // Returns only when woken by the destructor or when poll fails.
        if (!WaitFor(listenFd_, POLLIN, wakeRead_, -1, -1)) {
            return;
        }
        // Reaping finished workers before each accept keeps the thread list from growing over a
        // long test.
        JoinFinished();
        // Accepted sockets are non-blocking so that reads and writes in Serve can always be
        // interrupted through poll on the wake pipe.
        const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        // The lock covers the snapshot of behaviour_, the list insert and set_value; a worker's
        // place.get() runs under the same mutex, so it cannot run before the value is set.
        const std::lock_guard lock(mutex_);
        ++accepted_;
        // The worker learns its own place in the list only once it is in the list.
        auto started = std::make_shared<std::promise<std::list<std::thread>::iterator>>();
        workers_.emplace_back(
            [this, fd, behaviour = behaviour_, place = started->get_future().share()] {
                Serve(fd, *behaviour);
                ::close(fd);
                {
                    const std::lock_guard closedLock(mutex_);
                    ++closed_;
                    finished_.push_back(place.get());
                }
                changed_.notify_all();
            });
        started->set_value(std::prev(workers_.end()));
    }
}

void LoopbackWhoisServer::JoinFinished() {
    std::vector<std::list<std::thread>::iterator> finished;
    {
        const std::lock_guard lock(mutex_);
        finished.swap(finished_);
    }
    // Only this thread adds to or removes from the list, so the entries stay valid unlocked.
    for (const auto worker : finished) {
        worker->join();
    }
    // The erase takes the lock because workers_ is also changed under it when a worker is added.
    const std::lock_guard lock(mutex_);
    for (const auto worker : finished) {
        workers_.erase(worker);
    }
}

void LoopbackWhoisServer::Serve(int fd, const Behaviour& behaviour) {
    if (behaviour.noDelay) {
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    }
    // The wait ends early as soon as data arrives or the server shuts down; its result is not
    // needed.
    if (!behaviour.readQuery && behaviour.awaitQueryUnread) {
        // The client sends its query as soon as it is connected, within a millisecond; this
        // leaves a loaded machine thousands of times that.
        constexpr int kQueryWaitMs = 2'000;
        WaitFor(fd, POLLIN, wakeRead_, -1, kQueryWaitMs);
    }
    // A query that is not read is recorded as an empty string, so query counts still match
    // connections.
    Record(behaviour.readQuery ? ReadQuery(fd) : std::string{});
    // A failed or interrupted send skips the ending, and the caller's close follows.
    if (!SendAnswer(fd, behaviour)) {
        return;
    }
    switch (behaviour.ending) {
        case Behaviour::Ending::Close:
            break;
        case Behaviour::Ending::Reset: {
            // A zero linger makes the caller's close send a reset instead of an orderly finish.
            const linger abort{1, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            break;
        }
        case Behaviour::Ending::Hold:
            // Returns on Release, on shutdown, or when the client hangs up first.
            while (WaitFor(fd, POLLIN, wakeRead_, releaseRead_, -1)) {
                char sink[4096];
                const ssize_t got = ::recv(fd, sink, sizeof sink, 0);
                // A zero read means the client hung up; errors other than EAGAIN or EINTR end the
                // hold too.
                if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR)) {
                    break;
                }
            }
            break;
    }
}

std::string LoopbackWhoisServer::ReadQuery(int fd) const {
    // A client that never ends its line must not hang the test: after this much silence the
    // query counts as complete, so the test sees what was sent instead of waiting forever.
    constexpr int kSilenceMs = 2'000;
    std::string query;
    char buffer[4096];
    // Only a buffer that ends in "\r\n" is complete, so "a\r\nb" arriving at once keeps reading
    // until more data or silence.
    while (query.size() < 2 || query.compare(query.size() - 2, 2, "\r\n") != 0) {
        if (!WaitFor(fd, POLLIN, wakeRead_, -1, kSilenceMs)) {
            break;
        }
        const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
        if (got < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        // End of stream or a hard error returns whatever arrived, possibly nothing.
        if (got <= 0) {
            break;
        }
        query.append(buffer, static_cast<std::size_t>(got));
    }
    return query;
}

bool LoopbackWhoisServer::SendAnswer(int fd, const Behaviour& behaviour) const {
    const std::string& answer = behaviour.answer;
    // With chunkSize 4 a 10-byte answer goes as bytes 0-4, 4-8 and 8-10, with the delay before the
    // second and third.
    const std::size_t step = behaviour.chunkSize == 0 ? answer.size() : behaviour.chunkSize;
    // An empty answer sends nothing and counts as success.
    for (std::size_t offset = 0; offset < answer.size();) {
        if (offset != 0 && behaviour.chunkDelay.count() > 0 &&
            !SleepUnlessStopping(behaviour.chunkDelay)) {
            return false;
        }
        const std::size_t end = std::min(answer.size(), offset + step);
        while (offset < end) {
            // MSG_NOSIGNAL keeps a client that has hung up from raising SIGPIPE; a short send
            // loops on the rest of the chunk.
            const ssize_t sent = ::send(fd, answer.data() + offset, end - offset, MSG_NOSIGNAL);
            if (sent >= 0) {
                offset += static_cast<std::size_t>(sent);
            } else if (errno == EAGAIN || errno == EINTR) {
                // A full send buffer waits for room, giving up only on shutdown or a poll failure.
                if (!WaitFor(fd, POLLOUT, wakeRead_, -1, -1)) {
                    return false;
                }
            } else {
                return false;
            }
        }
    }
    return true;
}

bool LoopbackWhoisServer::SleepUnlessStopping(std::chrono::milliseconds delay) const {
    pollfd wake{wakeRead_, POLLIN, 0};
    // Returns true only when the full delay passed with the wake pipe quiet; a readable pipe or a
    // poll error cuts it short.
    const int ready = ::poll(&wake, 1, static_cast<int>(delay.count()));
    return ready == 0;
}

void LoopbackWhoisServer::Record(std::string query) {
    {
        const std::lock_guard lock(mutex_);
        queries_.push_back(std::move(query));
    }
    // Waiters are notified after the lock is released so they can take it at once.
    changed_.notify_all();
}

// Binds a kernel-picked port and closes it without listening, so connects there are refused until
// something else binds it.
std::uint16_t RefusedPort() {
    std::uint16_t port = 0;
    ::close(BoundSocket(port));
    return port;
}

UnansweredListener::UnansweredListener(const std::string& address, std::uint16_t port)
    : port_(port) {
    listenFd_ = BoundSocket(port_, address);
    // A backlog of 0 keeps the queue as short as the kernel allows, so few connects fill it.
    if (::listen(listenFd_, 0) != 0) {
        const int error = errno;
        ::close(listenFd_);
        throw std::system_error(error, std::generic_category(), "listen");
    }
    // Keep connecting until one attempt hangs: from then on the queue is full and the kernel
    // drops every further SYN.
    const sockaddr_in target = LoopbackAddress(port_, address);
    // A connect that succeeds at once took a queue slot; one still pending after 100 ms means the
    // SYN was dropped and the queue is full.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) {
            break;
        }
        SetNonBlocking(fd);
        // Each socket is kept open, failed or not, since the open ones hold the queue full; the
        // destructor closes them all.
        fillers_.push_back(fd);
        if (Connect(fd, target) == 0) {
            continue;
        }
        pollfd pending{fd, POLLOUT, 0};
        if (errno == EINPROGRESS && ::poll(&pending, 1, 100) == 0) {
            return;
        }
    }
    // Eight attempts without a hang, or no socket left to make, closes everything and throws.
    for (int fd : fillers_) {
        ::close(fd);
    }
    ::close(listenFd_);
    throw std::runtime_error("could not fill the listen backlog");
}

UnansweredListener::~UnansweredListener() {
    // Closing the fillers and the listener frees the queue and the port together.
    for (int fd : fillers_) {
        ::close(fd);
    }
    ::close(listenFd_);
}

}  // namespace quenbrook::test
