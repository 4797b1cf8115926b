#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quenbrook::bench {

// The floor every exchange is measured against: the fewest system calls a blocking WHOIS
// client can make. Connects to 127.0.0.1:port, sends the query and CR LF, reads into the
// answer's tail until the server closes. Throws std::system_error.
std::string PosixExchange(std::uint16_t port, std::string_view query,
                          std::size_t receiveSize = 32'768);

}  // namespace quenbrook::bench
