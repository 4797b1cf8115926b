// A name's phases with "today" held, at every boundary the rules for expired gTLD names set, for
// a ccTLD that states nothing, and where the registry's status outranks the dates.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "record/LifeLine.h"

namespace {

using quenbrook::LifeLine;
using quenbrook::LifePhase;
using quenbrook::PhaseWords;
using quenbrook::TraceLifeLine;
using std::chrono::days;
using std::chrono::sys_days;
using namespace std::chrono_literals;

// Every case places today relative to kExpiry; kCreated only opens the first span.
const sys_days kCreated{2019y / std::chrono::March / 14};
const sys_days kExpiry{2026y / std::chrono::March / 14};

// A negative daysAfterExpiry is a day before expiry, and stated is the expected statedByRegistry.
struct Case {
    int daysAfterExpiry;
    std::vector<std::string> statuses;
    bool gtld;
    LifePhase phase;
    bool stated;
};

// The gTLD boundaries run as follows: day 0 is still Registered, days 1–45 are AutoRenewGrace,
// 46–75 are Redemption, 76–80 are PendingDelete, and 81 onward is Released. For a ccTLD, any day
// from 1 onward is Expired unless a status names a phase.
TEST(LifeLineTest, TodayFallsInThePhaseOfItsDate) {
    const std::vector<Case> cases{
        {-400, {}, true, LifePhase::Registered, false},
        {-1, {"ok"}, true, LifePhase::Registered, false},
        {0, {"clientTransferProhibited"}, true, LifePhase::Registered, false},
        {1, {}, true, LifePhase::AutoRenewGrace, false},
        {45, {}, true, LifePhase::AutoRenewGrace, false},
        {46, {}, true, LifePhase::Redemption, false},
        {75, {}, true, LifePhase::Redemption, false},
        {76, {}, true, LifePhase::PendingDelete, false},
        {80, {}, true, LifePhase::PendingDelete, false},
        {81, {}, true, LifePhase::Released, false},
        {900, {}, true, LifePhase::Released, false},
        // A ccTLD without statuses has no phases after expiry but its being past it.
        {-10, {}, false, LifePhase::Registered, false},
        {0, {}, false, LifePhase::Registered, false},
        {1, {}, false, LifePhase::Expired, false},
        {60, {"ok"}, false, LifePhase::Expired, false},
        // The registry's status outranks the dates, before or after expiry, gTLD or not.
        {10, {"redemptionPeriod"}, true, LifePhase::Redemption, true},
        {60, {"pendingDelete", "redemption period"}, true, LifePhase::Redemption, true},
        {-100,
         {"pendingDelete https://icann.org/epp#pendingDelete"},
         true,
         LifePhase::PendingDelete,
         true},
        {50, {"pendingDelete"}, true, LifePhase::PendingDelete, true},
        {78, {"pendingDelete"}, true, LifePhase::PendingDelete, true},
        {90, {"PENDINGRESTORE"}, true, LifePhase::Redemption, true},
        {-5, {"redemptionPeriod"}, false, LifePhase::Redemption, true},
        {20, {"pending delete"}, false, LifePhase::PendingDelete, true},
    };
    for (const Case& c : cases) {
        const sys_days today = kExpiry + days(c.daysAfterExpiry);
        const LifeLine line = TraceLifeLine(kCreated, kExpiry, today, c.statuses, c.gtld);
        const std::string label = std::to_string(c.daysAfterExpiry) + (c.gtld ? " gTLD" : " ccTLD");
        // Phases are compared through PhaseWords so that a failure prints words rather than enum
        // values.
        EXPECT_EQ(PhaseWords(line.TodayPhase()), PhaseWords(c.phase)) << label;
        EXPECT_EQ(line.statedByRegistry, c.stated) << label;
        // The count is the negation of the offset, so 46 days after expiry gives −46 and 400 days
        // before gives 400.
        EXPECT_EQ(line.DaysToExpiry(), -c.daysAfterExpiry) << label;
        // The span named as today's holds today.
        const auto& span = line.spans.at(line.todaySpan);
        EXPECT_LE(span.first, today) << label;
        // An empty last marks the open-ended final span, which holds every later day.
        EXPECT_TRUE(!span.last || today <= *span.last) << label;
    }
}

// Each span's first day is the previous span's last day plus one, and only Released has no last
// day.
TEST(LifeLineTest, AGtldsPhasesFollowEachOtherWithoutGaps) {
    const LifeLine line = TraceLifeLine(kCreated, kExpiry, kExpiry, {}, true);
    const struct {
        LifePhase phase;
        sys_days first;
        std::optional<sys_days> last;
    } expected[]{
        {LifePhase::Registered, kCreated, kExpiry},
        {LifePhase::AutoRenewGrace, kExpiry + days(1), kExpiry + days(45)},
        {LifePhase::Redemption, kExpiry + days(46), kExpiry + days(75)},
        {LifePhase::PendingDelete, kExpiry + days(76), kExpiry + days(80)},
        {LifePhase::Released, kExpiry + days(81), std::nullopt},
    };
    // The ASSERT stops the test before the loop could index past the end of expected.
    ASSERT_EQ(line.spans.size(), std::size(expected));
    for (std::size_t i = 0; i < line.spans.size(); ++i) {
        EXPECT_EQ(PhaseWords(line.spans[i].phase), PhaseWords(expected[i].phase)) << i;
        EXPECT_EQ(line.spans[i].first, expected[i].first) << i;
        EXPECT_EQ(line.spans[i].last, expected[i].last) << i;
    }
}

// The stated redemption lasts 30 days, today through today+29, which is the same length as the
// date-based days 46–75. Pending delete follows from today+30, and Registered ends the day before
// today; no AutoRenewGrace span appears.
TEST(LifeLineTest, AStatedPhaseTheDatesDisagreeWithStartsToday) {
    // Deleted 100 days before its expiry: redemption from today, the purge after it.
    const sys_days today = kExpiry - days(100);
    const LifeLine line = TraceLifeLine(kCreated, kExpiry, today, {"redemptionPeriod"}, true);
    ASSERT_EQ(line.spans.size(), 4U);
    EXPECT_EQ(line.spans[0].last, today - days(1));
    EXPECT_EQ(PhaseWords(line.spans[1].phase), "redemption");
    EXPECT_EQ(line.spans[1].first, today);
    EXPECT_EQ(line.spans[1].last, today + days(29));
    EXPECT_EQ(PhaseWords(line.spans[2].phase), "pending delete");
    EXPECT_EQ(line.spans[2].first, today + days(30));
    EXPECT_EQ(PhaseWords(line.spans[3].phase), "released");

    // A ccTLD's stated phase has no end the tool knows.
    const LifeLine cctld =
        TraceLifeLine(kCreated, kExpiry, kExpiry + days(3), {"pendingDelete"}, false);
    // Registered still ends at expiry, the stated phase begins 3 days later, and nothing from the
    // dates fills days 1 and 2.
    ASSERT_EQ(cctld.spans.size(), 2U);
    EXPECT_EQ(cctld.spans[0].last, kExpiry);
    EXPECT_EQ(cctld.spans[1].first, kExpiry + days(3));
    EXPECT_EQ(cctld.spans[1].last, std::nullopt);
}

// At day 50, redemptionPeriod falls inside the dates' own days 46–75, so all five gTLD spans
// remain, today sits in index 2, and that span starts on day 46 rather than today.
TEST(LifeLineTest, AStatedPhaseTheDatesAgreeWithKeepsTheDates) {
    const LifeLine line =
        TraceLifeLine(kCreated, kExpiry, kExpiry + days(50), {"redemptionPeriod"}, true);
    ASSERT_EQ(line.spans.size(), 5U);
    EXPECT_EQ(line.todaySpan, 2U);
    EXPECT_EQ(line.spans[2].first, kExpiry + days(46));
}

}  // namespace
