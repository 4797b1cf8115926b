#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quenbrook::test {

// What the server does with each connection it accepts.
struct Behaviour {
    enum class Ending {
        Close,  // orderly close (FIN) once the answer is out
        Reset,  // abortive close (RST) once the answer is out
        Hold,   // keep the connection open until Release() or destruction
    };

    // Sent after the query has arrived (CR LF, the client's close, or 2 s without a byte),
    // unless readQuery is off.
    std::string answer;
    // 0 sends the answer in one write; otherwise in pieces of this size.
    std::size_t chunkSize = 0;
    std::chrono::milliseconds chunkDelay{0};
    // Off: the answer (if any) goes out without waiting for the query.
    bool readQuery = true;
    // With readQuery off: wait until the query has arrived but leave it unread, so that closing
    // resets the connection (the kernel's answer to unread data) whatever the timing.
    bool awaitQueryUnread = false;
    // Each piece leaves in a segment of its own instead of being merged by the sender's kernel.
    bool noDelay = false;
    Ending ending = Ending::Close;

    static Behaviour Answer(std::string bytes);
    static Behaviour Chunked(std::string bytes, std::size_t size,
                             std::chrono::milliseconds delay = std::chrono::milliseconds{0});
    static Behaviour CloseSilently();
    static Behaviour ResetBeforeData();
    static Behaviour ResetAfter(std::string bytes);
    static Behaviour CloseWithoutReading();
    static Behaviour HoldOpen(std::string bytesFirst = {});
    // One byte per segment, with the delay between bytes.
    static Behaviour Dripped(std::string bytes, std::chrono::milliseconds delay);
    static Behaviour CloseUnread();
};

// A WHOIS server on 127.0.0.1 and a free port, serving every connection on its own thread
// with the behaviour current when it was accepted. The destructor stops and joins everything.
class LoopbackWhoisServer {
public:
    explicit LoopbackWhoisServer(Behaviour behaviour);
    ~LoopbackWhoisServer();
    LoopbackWhoisServer(const LoopbackWhoisServer&) = delete;
    LoopbackWhoisServer& operator=(const LoopbackWhoisServer&) = delete;

    std::uint16_t Port() const { return port_; }

    // Applies to connections accepted from now on.
    void SetBehaviour(Behaviour behaviour);

    // Bytes each connection received, in order of arrival; a connection counts once it has
    // seen CR LF, the client's close or 2 s of silence (or, with readQuery off, at once).
    std::vector<std::string> ReceivedQueries() const;
    // Waits until at least count connections have been read, or the time-out passes.
    bool WaitForQueries(std::size_t count, std::chrono::milliseconds timeout) const;
    // Number of connections accepted so far.
    std::size_t Accepted() const;
    // Waits until the server has closed its end of at least count connections.
    bool WaitForClosed(std::size_t count, std::chrono::milliseconds timeout) const;
    // Lets every held connection end (orderly close) now.
    void Release();

private:
    void AcceptLoop();
    void Serve(int fd, const Behaviour& behaviour);
    std::string ReadQuery(int fd) const;
    bool SendAnswer(int fd, const Behaviour& behaviour) const;
    bool SleepUnlessStopping(std::chrono::milliseconds delay) const;
    void Record(std::string query);
    void CloseAll();
    void JoinFinished();

    // Shared with the connections that use it, so that a large answer is never copied.
    std::shared_ptr<const Behaviour> behaviour_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int releaseRead_ = -1;
    int releaseWrite_ = -1;
    std::uint16_t port_ = 0;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    std::size_t accepted_ = 0;
    std::size_t closed_ = 0;
    std::vector<std::string> queries_;
    // A finished worker's stack stays allocated until it is joined, so the acceptor joins the
    // finished ones as it goes: a soak of thousands of connections must not grow the process.
    std::list<std::thread> workers_;
    std::vector<std::list<std::thread>::iterator> finished_;
    std::thread acceptor_;
};

// A loopback port with nothing listening on it: connecting is refused.
std::uint16_t RefusedPort();

// A listener that never accepts and whose backlog is already full, so that a new connect to
// its port neither succeeds nor fails until the client gives up. Port 0 picks a free one; any
// 127.x.y.z address may be given, so that it can share a port with a LoopbackWhoisServer.
class UnansweredListener {
public:
    explicit UnansweredListener(const std::string& address = "127.0.0.1", std::uint16_t port = 0);
    ~UnansweredListener();
    UnansweredListener(const UnansweredListener&) = delete;
    UnansweredListener& operator=(const UnansweredListener&) = delete;

    std::uint16_t Port() const { return port_; }

private:
    int listenFd_ = -1;
    std::vector<int> fillers_;
    std::uint16_t port_ = 0;
};

}  // namespace quenbrook::test
