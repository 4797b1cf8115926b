#pragma once

#include <string>
#include <vector>

namespace quenbrook::bench {

class Report;

// QueryWhois against the bare POSIX exchange, on a 2 KiB answer (latency) and a 64 MiB one
// (throughput, and the peak memory of each side measured in a process of its own).
void RunExchangeLatency(Report& report);
void RunExchangeThroughput(Report& report);

// The child process of the memory measurement: "ours|ref PORT SIZE". Prints extra_bytes=N.
int RunExchangeMemoryChild(const std::vector<std::string>& arguments);

}  // namespace quenbrook::bench
