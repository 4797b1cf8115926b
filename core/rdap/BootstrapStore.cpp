/*
 * Keeps one bootstrap registry's built-in copy, parsed at construction, and fetches IANA's current
 * copy on the first Refresh that is not stopped; Current then serves whichever is newer, and
 * JudgedFromBuiltIn tells messages whether the current copy ever parsed.
 */
#include "rdap/BootstrapStore.h"

#include <cstddef>
#include <utility>

#include "rdap/RdapError.h"
#include "rdap/RdapTransfer.h"

namespace quenbrook {

namespace {

// YYYY-MM-DD, the date of a bootstrap file's publication time.
constexpr std::size_t kDateLength = 10;

}  // namespace

BootstrapStore::BootstrapStore(BootstrapSource source)
    : source_(std::move(source)),
      builtIn_(RdapBootstrap::BuiltIn(source_.builtIn, source_.makeIndex)) {}

void BootstrapStore::Refresh(RdapTransfer& transfer, std::chrono::milliseconds timeout) {
    if (asked_) {
        return;
    }
    try {
        const RdapResponse response = transfer.Get(source_.url, timeout, RdapPhase::Bootstrap);
        if (response.status == 200) {
            auto live = RdapBootstrap::Parse(response.body, source_.makeIndex);
            // True whenever the fetched file parsed, even when it is no newer than the built-in
            // copy and so goes unused.
            liveHad_ = live.has_value();
            if (live && live->NewerThan(builtIn_)) {
                live_ = std::move(live);
            }
        }
    } catch (const RdapError& error) {
        // A stopped lookup has not really asked: the next one tries again.
        if (error.Kind() == RdapFailure::Stopped) {
            throw;
        }
    }
    // Reached after an answer of any status or a failure other than a stop, so Refresh asks only
    // once.
    asked_ = true;
}

std::string BootstrapStore::JudgedFromBuiltIn() const {
    if (liveHad_) {
        return {};
    }
    // Only the date part of the publication time; a built-in copy that never parsed has an empty
    // time and so gives an empty date.
    return " (judged from the built-in list of " + builtIn_.Publication().substr(0, kDateLength) +
           ", as IANA's current list could not be had)";
}

}  // namespace quenbrook
