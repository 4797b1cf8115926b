#include "WhoisClient.h"

#include <asio/error.hpp>
#include <mutex>
#include <optional>
#include <utility>

#include "WhoisError.h"
#include "WhoisExchange.h"

namespace quenbrook {

// What Stop and Connected share with the exchange running on another thread. The mutex also
// guards the exchange's lifetime: it is registered and removed under the lock, so a Stop racing
// with the end of an exchange either reaches the live one or finds none.
struct WhoisClient::Shared {
    WhoisSettings settings;
    std::mutex mutex;
    ProgressHandler progress;
    Exchange* running = nullptr;
    bool shutDown = false;
};

WhoisClient::WhoisClient(WhoisSettings settings) : shared_(std::make_shared<Shared>()) {
    shared_->settings = settings;
}

WhoisClient::~WhoisClient() = default;

std::string WhoisClient::QueryWhois(const std::string& host, const std::string& query) {
    std::optional<Exchange> exchange;
    {
        const std::lock_guard lock(shared_->mutex);
        if (shared_->shutDown) {
            throw WhoisError(WhoisFailure::Stopped,
                             std::error_code(asio::error::operation_aborted).message());
        }
        if (shared_->running != nullptr) {
            throw WhoisError(WhoisFailure::AlreadyConnected,
                             std::error_code(asio::error::already_connected).message());
        }
        exchange.emplace(shared_->settings, shared_->progress);
        shared_->running = &*exchange;
    }
    struct Unregister {
        Shared& shared;
        ~Unregister() {
            const std::lock_guard lock(shared.mutex);
            shared.running = nullptr;
        }
    } unregister{*shared_};
    return exchange->Run(host, query);
}

void WhoisClient::Stop() {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->running != nullptr) {
        shared_->running->RequestStop();
    }
}

void WhoisClient::Shutdown() {
    const std::lock_guard lock(shared_->mutex);
    shared_->shutDown = true;
    if (shared_->running != nullptr) {
        shared_->running->RequestStop();
    }
}

bool WhoisClient::Connected() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->running != nullptr;
}

void WhoisClient::SetProgressHandler(ProgressHandler handler) {
    const std::lock_guard lock(shared_->mutex);
    shared_->progress = std::move(handler);
}

}  // namespace quenbrook
