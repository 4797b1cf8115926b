#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <thread>

namespace quenbrook::bench {

enum class LineBreaks { Lf, CrLf };

// A made-up WHOIS answer of exactly `size` bytes: "Field: value" lines as long as real answers
// have them (empty to 90 bytes), so that line handling costs what it does on real ones.
std::string SyntheticAnswer(std::size_t size, LineBreaks breaks);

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
    std::thread thread_;
};

}  // namespace quenbrook::bench
