#pragma once

#include <asio/io_context.hpp>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenbrook::bench {

// The exchanges the core's is measured against. Both read in pieces of the core's receive size.

// The floor every exchange is measured against: the fewest system calls a blocking WHOIS
// client can make. Connects to 127.0.0.1:port, sends the query and CR LF, reads into the
// answer's tail until the server closes. Throws std::system_error.
std::string PosixExchange(std::uint16_t port, std::string_view query);

// The least an exchange on Asio's reactor can do: an asynchronous connect, one write and reads
// until EOF, with no deadline, no stop and no progress reports. It shows what the reactor
// itself costs next to the blocking floor. Runs `io` until done; the caller either makes a new
// io_context per exchange, as the core does, or keeps one. Throws std::system_error.
std::string AsioExchange(asio::io_context& io, std::uint16_t port, std::string_view query);

}  // namespace quenbrook::bench
