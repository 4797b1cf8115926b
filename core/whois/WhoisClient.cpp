#include "whois/WhoisClient.h"

#include <asio/error.hpp>
#include <cstdint>
#include <mutex>
#include <utility>

#include "lookup/CallGuard.h"
#include "whois/WhoisError.h"
#include "whois/WhoisExchange.h"

namespace quenbrook {

// What Stop shares with the exchange running on another thread. Each exchange gets a number
// as it starts, so that a stop request reaches the one that was running when it was made and
// never a later one.
struct WhoisClient::Shared {
    explicit Shared(const WhoisSettings& settings) : exchange(settings) {}

    CallGuard guard;
    std::mutex progressMutex;
    ProgressHandler progress;
    // Touched by the running exchange's thread only; the guard orders one after another.
    std::uint64_t exchanges = 0;
    Exchange exchange;
};

WhoisClient::WhoisClient(WhoisSettings settings) : shared_(std::make_shared<Shared>(settings)) {}

WhoisClient::~WhoisClient() = default;

std::string WhoisClient::QueryWhois(const std::string& host, const std::string& query,
                                    const StopFlag* stop) {
    const auto refuse = [](CallGuard::Refusal refusal) {
        if (refusal == CallGuard::Refusal::Busy) {
            throw WhoisError(WhoisFailure::AlreadyConnected,
                             std::error_code(asio::error::already_connected).message());
        }
        throw WhoisError(WhoisFailure::Stopped,
                         std::error_code(asio::error::operation_aborted).message());
    };
    const CallGuard::Call call(shared_->guard, stop, refuse);
    const std::uint64_t number = ++shared_->exchanges;
    Exchange& exchange = shared_->exchange;
    if (!shared_->guard.Arm([&exchange, number] { exchange.RequestStop(number); })) {
        refuse(CallGuard::Refusal::Stopped);
    }
    ProgressHandler progress;
    {
        const std::lock_guard lock(shared_->progressMutex);
        progress = shared_->progress;
    }
    return exchange.Run(number, host, query, std::move(progress));
}

WhoisExchangeEnd WhoisClient::LastEnd() const {
    return shared_->exchange.End();
}

void WhoisClient::Stop() {
    shared_->guard.Stop();
}

void WhoisClient::SetProgressHandler(ProgressHandler handler) {
    const std::lock_guard lock(shared_->progressMutex);
    shared_->progress = std::move(handler);
}

}  // namespace quenbrook
