#include "whois/WhoisClient.h"

#include <asio/error.hpp>
#include <cstdint>
#include <mutex>
#include <utility>

#include "whois/WhoisError.h"
#include "whois/WhoisExchange.h"

namespace quenbrook {

// What Stop and ExchangeRunning share with the exchange running on another thread. Each
// exchange gets a number under the lock, so that a stop request reaches the one that was
// running when it was made and never a later one.
struct WhoisClient::Shared {
    explicit Shared(const WhoisSettings& settings) : exchange(settings) {}

    std::mutex mutex;
    ProgressHandler progress;
    std::uint64_t exchanges = 0;
    bool running = false;
    bool shutDown = false;
    Exchange exchange;
};

WhoisClient::WhoisClient(WhoisSettings settings) : shared_(std::make_shared<Shared>(settings)) {}

WhoisClient::~WhoisClient() = default;

std::string WhoisClient::QueryWhois(const std::string& host, const std::string& query,
                                    const StopFlag* stop) {
    std::uint64_t number = 0;
    ProgressHandler progress;
    {
        // The flag is read under the lock that Stop takes after raising it: either Stop finds
        // this exchange running, or this exchange finds the flag raised.
        const std::lock_guard lock(shared_->mutex);
        if (shared_->shutDown || (stop != nullptr && stop->Requested())) {
            throw WhoisError(WhoisFailure::Stopped,
                             std::error_code(asio::error::operation_aborted).message());
        }
        if (shared_->running) {
            throw WhoisError(WhoisFailure::AlreadyConnected,
                             std::error_code(asio::error::already_connected).message());
        }
        shared_->running = true;
        number = ++shared_->exchanges;
        progress = shared_->progress;
    }
    struct Unregister {
        Shared& shared;
        ~Unregister() {
            const std::lock_guard lock(shared.mutex);
            shared.running = false;
        }
    } unregister{*shared_};
    return shared_->exchange.Run(number, host, query, std::move(progress));
}

WhoisExchangeEnd WhoisClient::LastEnd() const {
    return shared_->exchange.End();
}

void WhoisClient::Stop() {
    const std::lock_guard lock(shared_->mutex);
    if (shared_->running) {
        shared_->exchange.RequestStop(shared_->exchanges);
    }
}

void WhoisClient::Shutdown() {
    const std::lock_guard lock(shared_->mutex);
    shared_->shutDown = true;
    if (shared_->running) {
        shared_->exchange.RequestStop(shared_->exchanges);
    }
}

bool WhoisClient::ExchangeRunning() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->running;
}

void WhoisClient::SetProgressHandler(ProgressHandler handler) {
    const std::lock_guard lock(shared_->mutex);
    shared_->progress = std::move(handler);
}

}  // namespace quenbrook
