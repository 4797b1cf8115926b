#pragma once

#include <asio/io_context.hpp>
#include <asio/ip/address_v4.hpp>
#include <functional>
#include <memory>
#include <string>
#include <system_error>

namespace quenbrook {

// Looks a host name up in the system's name service on a thread of its own and hands the
// first IPv4 address to a handler on the exchange's io_context. The lookup itself cannot be
// interrupted, so an exchange that is stopped abandons it instead: the thread then finishes
// unobserved and the exchange (and its io_context) need not wait for it.
class HostResolver {
public:
    using Handler = std::function<void(const std::error_code&, const asio::ip::address_v4&)>;

    explicit HostResolver(asio::io_context& io);
    ~HostResolver();
    HostResolver(const HostResolver&) = delete;
    HostResolver& operator=(const HostResolver&) = delete;

    // Keeps the io_context running until the handler has been posted or Abandon is called.
    void Resolve(const std::string& host, Handler handler);
    // After this the handler is never called. Safe to call repeatedly.
    void Abandon();

private:
    struct Pending;
    asio::io_context& io_;
    std::shared_ptr<Pending> pending_;
};

}  // namespace quenbrook
