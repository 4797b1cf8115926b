#pragma once

#include <string_view>

namespace quenbrook {

// Where a registered name stands in its life, from its registration to its release.
enum class LifePhase {
    Registered,
    // After expiry, while the registrar may still renew it as before (gTLDs: up to 45 days).
    AutoRenewGrace,
    // Deleted, and only the registrar can restore it (gTLDs: 30 days).
    Redemption,
    // To be purged from the registry (gTLDs: 5 days).
    PendingDelete,
    // Purged: anyone may register the name again.
    Released,
    // Past its expiry date where the registry states no phase and has no rules the tool knows.
    Expired,
};

// The phase in a few lower-case words, as a label and inside a sentence.
std::string_view PhaseWords(LifePhase phase);

}  // namespace quenbrook
