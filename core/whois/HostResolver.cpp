/*
 * Runs each blocking lookup on a detached thread that shares a Pending block with the resolver
 * through shared_ptr. Whichever comes first, delivery or Abandon, clears the io pointer under the
 * mutex, so the handler is posted at most once and never after Abandon.
 */
#include "whois/HostResolver.h"

#include <asio/executor_work_guard.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/post.hpp>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace quenbrook {

struct HostResolver::Pending {
    std::mutex mutex;
    asio::io_context* io = nullptr;
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> work;
    Handler handler;

    void Deliver(const std::error_code& error, const asio::ip::address_v4& address) {
        const std::lock_guard lock(mutex);
        if (io == nullptr) {
            return;
        }
        // Posted so the handler runs on the io_context's thread; the work guard is released only
        // after posting, so run cannot return before the handler is queued.
        asio::post(*io, [done = std::move(handler), error, address] { done(error, address); });
        io = nullptr;
        work.reset();
    }
};

namespace {

// No flags on purpose: address_configured (Asio's default elsewhere) makes glibc return
// nothing at all on a machine whose only interface is loopback.
std::error_code LookUp(const std::string& host, asio::ip::address_v4& address) {
    asio::io_context context;
    asio::ip::tcp::resolver resolver(context);
    std::error_code error;
    const auto results =
        resolver.resolve(asio::ip::tcp::v4(), host, "", asio::ip::resolver_base::flags(), error);
    if (error) {
        return error;
    }
    if (results.empty()) {
        return asio::error::host_not_found;
    }
    // Only the first result is kept; the query asked for IPv4 alone, so to_v4 fits.
    address = results.begin()->endpoint().address().to_v4();
    return {};
}

}  // namespace

HostResolver::HostResolver(asio::io_context& io) : io_(io) {}

HostResolver::~HostResolver() {
    Abandon();
}

void HostResolver::Resolve(const std::string& host, Handler handler) {
    // A new Resolve drops any lookup still running, whose thread then finds io null and delivers
    // nothing.
    Abandon();
    pending_ = std::make_shared<Pending>();
    pending_->io = &io_;
    pending_->work.emplace(io_.get_executor());
    pending_->handler = std::move(handler);
    try {
        std::thread([pending = pending_, host] {
            asio::ip::address_v4 address;
            const std::error_code error = LookUp(host, address);
            pending->Deliver(error, address);
        }).detach();
    } catch (const std::system_error& failure) {
        // Where no thread can start, the failure still goes through Deliver and is posted, not
        // called here.
        pending_->Deliver(failure.code(), {});
    }
}

void HostResolver::Abandon() {
    if (!pending_) {
        return;
    }
    const std::lock_guard lock(pending_->mutex);
    pending_->io = nullptr;
    // Cleared now so the handler's captures are freed without waiting for the detached thread.
    pending_->handler = nullptr;
    pending_->work.reset();
}

}  // namespace quenbrook
