/*
 * Reads this process's current and peak resident size from the kilobyte fields of
 * /proc/self/status, and lowers the peak through /proc/self/clear_refs.
 */
#include "ProcessMemory.h"

#include <fstream>
#include <stdexcept>
#include <string>

namespace quenbrook::bench {

namespace {

std::size_t StatusKilobytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string prefix = field + ":";
    while (std::getline(status, line)) {
        if (line.starts_with(prefix)) {
            // stoul skips the spaces after the colon and stops at the " kB" unit, so callers get
            // kilobytes and scale them by 1024.
            return std::stoul(line.substr(prefix.size()));
        }
    }
    // A field absent from the file throws instead of reading as zero.
    throw std::runtime_error("no " + field + " in /proc/self/status");
}

}  // namespace

std::size_t ResidentBytes() {
    return StatusKilobytes("VmRSS") * 1024;
}

std::size_t PeakResidentBytes() {
    return StatusKilobytes("VmHWM") * 1024;
}

bool ResetPeakResident() {
    std::ofstream clear("/proc/self/clear_refs");
    // Flushing before good() makes a write the kernel refuses show up in the stream state.
    clear << "5" << std::flush;
    return clear.good();
}

}  // namespace quenbrook::bench
