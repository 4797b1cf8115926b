#pragma once

#include <stdexcept>
#include <string>

namespace quenbrook {

enum class WhoisFailure {
    AlreadyConnected,
    Resolve,
    Connect,
    TimedOut,
    Send,
    Receive,
    TooLarge,
    Stopped,
};

// Every way an exchange can fail. The message is the transport's own text; the lookup never
// shows it, but it tells whoever catches the error what the transport saw.
class WhoisError : public std::runtime_error {
public:
    WhoisError(WhoisFailure kind, const std::string& message)
        : std::runtime_error(message), kind_(kind) {}

    WhoisFailure Kind() const noexcept { return kind_; }

private:
    WhoisFailure kind_;
};

}  // namespace quenbrook
