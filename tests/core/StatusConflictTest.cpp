// The status pairs that cannot stand together are named, in whatever form the answer gave them;
// the sets real answers show are left alone.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "record/StatusConflict.h"

namespace {

using quenbrook::FindStatusConflicts;
using quenbrook::StatusConflict;

using Pair = std::pair<std::string, std::string>;

// Reduces each conflict to its two status names, kept in the order returned, so that a case
// compares by value against the expected list; the sentence is checked on its own in the loop
// below.
std::vector<Pair> Pairs(const std::vector<StatusConflict>& conflicts) {
    std::vector<Pair> pairs;
    for (const StatusConflict& conflict : conflicts) {
        pairs.emplace_back(conflict.first, conflict.second);
    }
    return pairs;
}

// Each case spells its statuses as an answer might, with spaces, capitals or a trailing link, and
// expects them back in camel case; "active" with "server hold" gives ("ok", "serverHold"), so
// "active" comes back as "ok".
TEST(StatusConflictTest, ForbiddenPairsAreFlagged) {
    const struct {
        std::vector<std::string> statuses;
        // Expected pairs in the order they are returned, since the vector comparison depends on
        // order; three pending statuses give all three of their pairs, first with second, first
        // with third, then second with third.
        std::vector<Pair> flagged;
    } cases[]{
        {{"ok", "clientTransferProhibited"}, {{"ok", "clientTransferProhibited"}}},
        {{"active", "server hold"}, {{"ok", "serverHold"}}},
        {{"inactive", "OK https://icann.org/epp#ok"}, {{"inactive", "ok"}}},
        {{"ok", "pendingTransfer"}, {{"ok", "pendingTransfer"}}},
        {{"pendingCreate", "pendingUpdate"}, {{"pendingCreate", "pendingUpdate"}}},
        {{"pending delete", "pending renew", "pending transfer"},
         {{"pendingDelete", "pendingRenew"},
          {"pendingDelete", "pendingTransfer"},
          {"pendingRenew", "pendingTransfer"}}},
        {{"pendingDelete", "clientDeleteProhibited"},
         {{"pendingDelete", "clientDeleteProhibited"}}},
        {{"serverDeleteProhibited", "pendingDelete"},
         {{"serverDeleteProhibited", "pendingDelete"}}},
        {{"pendingRenew", "clientRenewProhibited"}, {{"pendingRenew", "clientRenewProhibited"}}},
        {{"pendingRenew", "server renew prohibited"}, {{"pendingRenew", "serverRenewProhibited"}}},
        {{"pendingTransfer", "clientTransferProhibited"},
         {{"pendingTransfer", "clientTransferProhibited"}}},
        {{"pendingTransfer", "serverTransferProhibited"},
         {{"pendingTransfer", "serverTransferProhibited"}}},
        {{"pendingUpdate", "clientUpdateProhibited"},
         {{"pendingUpdate", "clientUpdateProhibited"}}},
        {{"pendingUpdate", "serverUpdateProhibited"},
         {{"pendingUpdate", "serverUpdateProhibited"}}},
    };
    for (const auto& c : cases) {
        const std::vector<StatusConflict> conflicts = FindStatusConflicts(c.statuses);
        // The message names only the case's first and last status, which is enough to tell the
        // cases apart.
        EXPECT_EQ(Pairs(conflicts), c.flagged) << c.statuses.front() << " + " << c.statuses.back();
        for (const StatusConflict& conflict : conflicts) {
            // Every sentence quotes both returned names in double quotes and ends with a full
            // stop.
            EXPECT_NE(conflict.sentence.find("\"" + conflict.first + "\""), std::string::npos)
                << conflict.sentence;
            EXPECT_NE(conflict.sentence.find("\"" + conflict.second + "\""), std::string::npos)
                << conflict.sentence;
            EXPECT_EQ(conflict.sentence.back(), '.') << conflict.sentence;
        }
    }
}

// Sets such as real answers show must give no pair at all: a repeated status, all six prohibitions
// together, or a pending status beside a prohibition on another action. pendingDelete with
// serverRenewProhibited passes, while pendingRenew with serverRenewProhibited is flagged above.
TEST(StatusConflictTest, AllowedSetsAreNotFlagged) {
    const std::vector<std::vector<std::string>> allowed{
        {"ok"},
        {"ok", "ok"},
        {"active", "ok https://icann.org/epp#ok"},
        {"ok", "addPeriod"},
        {"ok", "autoRenewPeriod"},
        {"ok", "renew period", "transfer period"},
        {"active", "removed", "private"},
        {"ok", "registrarLock"},
        {"clientDeleteProhibited", "clientTransferProhibited", "clientUpdateProhibited",
         "serverDeleteProhibited", "serverTransferProhibited", "serverUpdateProhibited"},
        {"pendingDelete", "redemptionPeriod"},
        {"pendingDelete", "pendingRestore"},
        {"pendingDelete", "clientTransferProhibited", "serverRenewProhibited"},
        {"pendingTransfer", "clientDeleteProhibited", "clientUpdateProhibited"},
        {"pendingRenew", "clientTransferProhibited"},
        {"pendingUpdate", "serverHold", "clientRenewProhibited"},
        {"pendingCreate", "inactive"},
        {"clientHold", "serverHold", "inactive"},
    };
    for (const std::vector<std::string>& statuses : allowed) {
        // An empty vector is expected, so even one flagged pair fails the set, and the message
        // names its first and last status.
        EXPECT_EQ(Pairs(FindStatusConflicts(statuses)), std::vector<Pair>{})
            << statuses.front() << " + " << statuses.back();
    }
}

}  // namespace
