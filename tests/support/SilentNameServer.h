#pragma once

#include <atomic>
#include <cstddef>
#include <thread>

namespace quenbrook::test {

// A name server on its own loopback address (SilentNameServerAddress.h) that reads every query
// and answers none: the resolver waits on it for 30 s. Only a process that
// tests/support/with-silent-resolver started asks it, since that script preloads the resolver
// that does; elsewhere the constructor fails the test, for nothing would show.
class SilentNameServer {
public:
    SilentNameServer();
    ~SilentNameServer();
    SilentNameServer(const SilentNameServer&) = delete;
    SilentNameServer& operator=(const SilentNameServer&) = delete;

    // Queries read so far.
    std::size_t Queries() const { return queries_; }
    // Until at least one query has arrived, or 5 s.
    bool WaitForQuery() const;

private:
    int fd_ = -1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::size_t> queries_{0};
    std::thread reader_;
};

}  // namespace quenbrook::test
