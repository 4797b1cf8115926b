/*
 * Gives each LifePhase its display words; a value outside the listed enumerators falls through the
 * switch to "unknown".
 */
#include "record/LifePhase.h"

namespace quenbrook {

std::string_view PhaseWords(LifePhase phase) {
    switch (phase) {
        case LifePhase::Registered:
            return "registered";
        case LifePhase::AutoRenewGrace:
            return "auto-renew grace";
        case LifePhase::Redemption:
            return "redemption";
        case LifePhase::PendingDelete:
            return "pending delete";
        case LifePhase::Released:
            return "released";
        case LifePhase::Expired:
            return "expired";
    }
    return "unknown";
}

}  // namespace quenbrook
