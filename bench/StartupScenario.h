#pragma once

#include <string>
#include <vector>

namespace quenbrook::bench {

class Report;

// Start-up in fresh processes: building and showing the windows as the program's start does,
// to the first painted frame, against a bare QWidget with one label; and the idle resident
// memory of both.
void RunStartup(Report& report);

// The child process: "tool" or "bare". Prints windows_ms, painted_ns and idle_rss_kib.
int RunStartupChild(const std::vector<std::string>& arguments);

}  // namespace quenbrook::bench
