#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "record/LifePhase.h"

namespace quenbrook {

// One phase on the line, its first and last day both included. A phase whose end nobody knows
// (the release, or a phase a ccTLD's registry states) has no last day.
struct PhaseSpan {
    LifePhase phase;
    std::chrono::sys_days first;
    std::optional<std::chrono::sys_days> last;
};

// A name's phases laid out in UTC days, and the one today falls in.
struct LifeLine {
    std::chrono::sys_days created;
    std::chrono::sys_days expiry;
    std::chrono::sys_days today;
    std::vector<PhaseSpan> spans;
    // The span today falls in.
    std::size_t todaySpan = 0;
    // Whether a status of the registry put today in its phase, not the dates.
    bool statedByRegistry = false;

    LifePhase TodayPhase() const;
    // Whole days from today to the expiry date: negative once it has passed.
    int DaysToExpiry() const;
};

// The phases of a name created and expiring on the given UTC dates. A gTLD's phases after expiry
// follow ICANN's rules for expired registrations; a ccTLD's are only those its `statuses` (in any
// form MeanStatus reads) state. A stated redemption or pending delete outranks the dates: the
// registry knows where the name is.
LifeLine TraceLifeLine(std::chrono::sys_days created, std::chrono::sys_days expiry,
                       std::chrono::sys_days today, const std::vector<std::string>& statuses,
                       bool gtld);

}  // namespace quenbrook
