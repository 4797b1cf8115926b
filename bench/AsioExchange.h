#pragma once

#include <asio/io_context.hpp>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenbrook::bench {

// The least an exchange on Asio's reactor can do: an asynchronous connect, one write and reads
// until EOF, with no deadline, no stop and no progress reports. It shows what the reactor
// itself costs next to the blocking floor. Runs `io` until done; the caller either makes a new
// io_context per exchange, as the core does, or keeps one. Throws std::system_error.
std::string AsioExchange(asio::io_context& io, std::uint16_t port, std::string_view query);

}  // namespace quenbrook::bench
