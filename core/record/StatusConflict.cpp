/*
 * Finds pairs of EPP statuses that cannot hold together. FindStatusConflicts normalizes each given
 * status through MeanStatus and keeps each known code once, in first-seen order. It then asks
 * Reason about every unordered pair. Reason checks three rules in turn: "ok" beside a status of
 * the domain mapping, two pending actions at once, and a pending action beside a prohibition of
 * that same action.
 */
#include "record/StatusConflict.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

#include "record/StatusMeaning.h"

namespace quenbrook {

namespace {

// The statuses of the EPP domain mapping itself. "ok" excludes these only: the grace and
// redemption states come from an extension and are reported beside the domain's own status.
constexpr std::array<std::string_view, 17> kDomainStatuses{
    "ok",
    "inactive",
    "pendingCreate",
    "pendingDelete",
    "pendingRenew",
    "pendingTransfer",
    "pendingUpdate",
    "clientDeleteProhibited",
    "serverDeleteProhibited",
    "clientHold",
    "serverHold",
    "clientRenewProhibited",
    "serverRenewProhibited",
    "clientTransferProhibited",
    "serverTransferProhibited",
    "clientUpdateProhibited",
    "serverUpdateProhibited",
};

// A pending code and its action word; the empty action of pendingCreate means no prohibition
// forbids it.
struct PendingRule {
    std::string_view pending;
    std::string_view action;
};

// A pending action and the word of the prohibitions that would stop it.
constexpr std::array kPendingRules{
    PendingRule{"pendingCreate", ""},       PendingRule{"pendingDelete", "Delete"},
    PendingRule{"pendingRenew", "Renew"},   PendingRule{"pendingTransfer", "Transfer"},
    PendingRule{"pendingUpdate", "Update"},
};

bool IsDomainStatus(std::string_view code) {
    return std::find(kDomainStatuses.begin(), kDomainStatuses.end(), code) != kDomainStatuses.end();
}

const PendingRule* PendingRuleOf(std::string_view code) {
    const auto* rule = std::find_if(kPendingRules.begin(), kPendingRules.end(),
                                    [code](const PendingRule& r) { return r.pending == code; });
    return rule == kPendingRules.end() ? nullptr : rule;
}

bool Prohibits(std::string_view code, std::string_view action) {
    // Builds for example "clientDeleteProhibited" and "serverDeleteProhibited" from "Delete"; an
    // empty action never matches.
    return !action.empty() && (code == "client" + std::string(action) + "Prohibited" ||
                               code == "server" + std::string(action) + "Prohibited");
}

// Why `a` and `b` cannot stand together, or nothing when they can.
std::string Reason(const std::string& a, const std::string& b) {
    // "ok" beside addPeriod or linked is no conflict, since those are not in kDomainStatuses. "ok"
    // beside "ok" cannot occur because the codes were de-duplicated.
    if ((a == "ok" && IsDomainStatus(b)) || (b == "ok" && IsDomainStatus(a))) {
        const std::string& other = a == "ok" ? b : a;
        return "\"ok\" and \"" + other + "\" contradict each other: \"ok\" says no other " +
               "status applies.";
    }
    const PendingRule* pendingA = PendingRuleOf(a);
    const PendingRule* pendingB = PendingRuleOf(b);
    // Two pending codes are reported under this rule before any prohibition is checked.
    if (pendingA != nullptr && pendingB != nullptr) {
        return "\"" + a + "\" and \"" + b +
               "\" contradict each other: only one action can be pending at a time.";
    }
    // Here at most one of the two is pending. Example: a = "pendingDelete", b =
    // "serverDeleteProhibited" gives action "Delete", and b matches "serverDeleteProhibited".
    const PendingRule* pending = pendingA != nullptr ? pendingA : pendingB;
    const std::string& other = pendingA != nullptr ? b : a;
    if (pending != nullptr && Prohibits(other, pending->action)) {
        return "\"" + a + "\" and \"" + b + "\" contradict each other: \"" + other +
               "\" forbids the action that \"" + std::string(pending->pending) + "\" waits for.";
    }
    return {};
}

}  // namespace

std::vector<StatusConflict> FindStatusConflicts(const std::vector<std::string>& statuses) {
    std::vector<std::string> codes;
    for (const std::string& given : statuses) {
        const StatusMeaning meaning = MeanStatus(given);
        // Unknown codes are dropped, and spellings that map to the same code, such as "clientHold"
        // and "client hold", collapse into one.
        if (meaning.known && std::find(codes.begin(), codes.end(), meaning.code) == codes.end()) {
            codes.push_back(meaning.code);
        }
    }
    std::vector<StatusConflict> conflicts;
    // Each pair is checked once with i < j, so first and second keep the answer's order.
    for (std::size_t i = 0; i < codes.size(); ++i) {
        for (std::size_t j = i + 1; j < codes.size(); ++j) {
            std::string sentence = Reason(codes[i], codes[j]);
            if (!sentence.empty()) {
                conflicts.push_back({codes[i], codes[j], std::move(sentence)});
            }
        }
    }
    return conflicts;
}

}  // namespace quenbrook
