#include "record/LifeLine.h"

#include <algorithm>
#include <array>

#include "record/StatusMeaning.h"

namespace quenbrook {

namespace {

using std::chrono::days;
using std::chrono::sys_days;

struct PhaseLength {
    LifePhase phase;
    int days;
};

// A gTLD's phases after expiry: the registrar's renewal grace, the redemption that RFC 3915
// describes and the registry's last days before the purge.
constexpr std::array kGtldAfterExpiry{
    PhaseLength{LifePhase::AutoRenewGrace, 45},
    PhaseLength{LifePhase::Redemption, 30},
    PhaseLength{LifePhase::PendingDelete, 5},
};

// The phase the registry's statuses put the name in, if any. A name in redemption carries
// pendingDelete as well: the redemption status says which part of the deletion it is in.
std::optional<LifePhase> StatedPhase(const std::vector<std::string>& statuses) {
    bool pendingDelete = false;
    for (const std::string& given : statuses) {
        const std::string code = MeanStatus(given).code;
        if (code == "redemptionPeriod" || code == "pendingRestore") {
            return LifePhase::Redemption;
        }
        pendingDelete = pendingDelete || code == "pendingDelete";
    }
    if (pendingDelete) {
        return LifePhase::PendingDelete;
    }
    return std::nullopt;
}

bool Holds(const PhaseSpan& span, sys_days day) {
    return span.first <= day && (!span.last || day <= *span.last);
}

// The gTLD phases from `from` on, starting with the one `first` is.
void AppendGtldPhases(std::vector<PhaseSpan>& spans, sys_days from, LifePhase first) {
    const auto* start =
        std::find_if(kGtldAfterExpiry.begin(), kGtldAfterExpiry.end(),
                     [first](const PhaseLength& length) { return length.phase == first; });
    for (const auto* length = start; length != kGtldAfterExpiry.end(); ++length) {
        const sys_days last = from + days(length->days - 1);
        spans.push_back({length->phase, from, last});
        from = last + days(1);
    }
    spans.push_back({LifePhase::Released, from, std::nullopt});
}

std::vector<PhaseSpan> ByDates(sys_days created, sys_days expiry, sys_days today, bool gtld) {
    std::vector<PhaseSpan> spans{{LifePhase::Registered, created, expiry}};
    if (gtld) {
        AppendGtldPhases(spans, expiry + days(1), LifePhase::AutoRenewGrace);
    } else if (today > expiry) {
        spans.push_back({LifePhase::Expired, expiry + days(1), std::nullopt});
    }
    return spans;
}

// The registry says today is in `stated` where the dates say otherwise: the phase holds today,
// and when it began is not known, so it is laid out from today.
std::vector<PhaseSpan> FromStatedPhase(sys_days created, sys_days expiry, sys_days today,
                                       LifePhase stated, bool gtld) {
    const sys_days registeredLast = std::max(created, std::min(expiry, today - days(1)));
    std::vector<PhaseSpan> spans{{LifePhase::Registered, created, registeredLast}};
    if (gtld) {
        AppendGtldPhases(spans, today, stated);
    } else {
        spans.push_back({stated, today, std::nullopt});
    }
    return spans;
}

}  // namespace

LifePhase LifeLine::TodayPhase() const {
    return spans[todaySpan].phase;
}

int LifeLine::DaysToExpiry() const {
    return static_cast<int>((expiry - today).count());
}

LifeLine TraceLifeLine(sys_days created, sys_days expiry, sys_days today,
                       const std::vector<std::string>& statuses, bool gtld) {
    LifeLine line{created, expiry, today, ByDates(created, expiry, today, gtld), 0, false};
    const auto holdsToday = [&line](const PhaseSpan& span) { return Holds(span, line.today); };
    const std::optional<LifePhase> stated = StatedPhase(statuses);
    if (stated) {
        line.statedByRegistry = true;
        const auto span = std::find_if(line.spans.begin(), line.spans.end(), holdsToday);
        if (span == line.spans.end() || span->phase != *stated) {
            line.spans = FromStatedPhase(created, expiry, today, *stated, gtld);
        }
    }
    const auto span = std::find_if(line.spans.begin(), line.spans.end(), holdsToday);
    // Before its creation date a name can only be registered, or the dates are wrong.
    line.todaySpan =
        span == line.spans.end() ? 0 : static_cast<std::size_t>(span - line.spans.begin());
    return line;
}

}  // namespace quenbrook
