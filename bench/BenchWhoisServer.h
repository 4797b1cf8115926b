#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace quenbrook::bench {

// A WHOIS server on 127.0.0.1 that serves one connection at a time on one thread: accept, read
// the query line, send the answer, close. The tests' server starts a thread per connection,
// which on this machine costs more than the whole exchange it serves and would hide the
// client's own cost in both sides of a ratio.
class BenchWhoisServer {
public:
    explicit BenchWhoisServer(std::string answer);
    ~BenchWhoisServer();
    BenchWhoisServer(const BenchWhoisServer&) = delete;
    BenchWhoisServer& operator=(const BenchWhoisServer&) = delete;

    std::uint16_t Port() const { return port_; }
    const std::string& Answer() const { return answer_; }
    std::size_t Served() const { return served_.load(); }

private:
    void Loop();
    void Serve(int fd);
    // Waits until fd is ready for `events`; false once the server is stopping.
    bool WaitFor(int fd, short events) const;

    const std::string answer_;
    int listenFd_ = -1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::uint16_t port_ = 0;
    std::atomic<std::size_t> served_{0};
    std::thread thread_;
};

}  // namespace quenbrook::bench
