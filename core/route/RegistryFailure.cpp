/*
 * Turns registry failures into the lines the user reads. Each RDAP or WHOIS failure kind maps to a
 * Trouble. A Failed holds the server and step names, Headline writes the first line from it, and
 * indented Cause lines then quote the clients' own sentences. RdapFailureLines serves a lookup
 * that ended at RDAP, and WhoisFailureLines one whose WHOIS fallback failed too.
 */
#include "route/RegistryFailure.h"

#include <algorithm>

#include "referral/WhoisStep.h"
#include "route/RdapFailurePrefix.h"
#include "text/AsciiCase.h"
#include "text/SingleByteText.h"

namespace quenbrook {

namespace {

// Sets cause lines under the headline, as in "    RDAP: <client's sentence>".
constexpr const char* kCauseIndent = "    ";

// The failures both protocols share, so that one Headline serves both; Other gets the generic line
// naming the step.
enum class Trouble {
    Unresolved,
    Refused,
    TimedOut,
    CutShort,
    Stopped,
    RateLimited,
    NotRegistered,
    Other,
};

// Kinds not listed here become Other, and RdapFailureLines then shows the client's own sentence
// instead of a headline.
Trouble TroubleOf(RdapFailure kind) {
    switch (kind) {
        case RdapFailure::Resolve:
            return Trouble::Unresolved;
        case RdapFailure::Connect:
            return Trouble::Refused;
        case RdapFailure::TimedOut:
            return Trouble::TimedOut;
        case RdapFailure::Receive:
            return Trouble::CutShort;
        case RdapFailure::Stopped:
            return Trouble::Stopped;
        case RdapFailure::RateLimited:
            return Trouble::RateLimited;
        case RdapFailure::NotFound:
            return Trouble::NotRegistered;
        default:
            return Trouble::Other;
    }
}

// A WHOIS failure never maps to RateLimited or NotRegistered, so those headlines come only from
// RDAP.
Trouble TroubleOf(RegistryWhoisFailure kind) {
    switch (kind) {
        case RegistryWhoisFailure::Resolve:
            return Trouble::Unresolved;
        case RegistryWhoisFailure::Connect:
            return Trouble::Refused;
        case RegistryWhoisFailure::TimedOut:
            return Trouble::TimedOut;
        case RegistryWhoisFailure::Receive:
        case RegistryWhoisFailure::NoAnswer:
            return Trouble::CutShort;
        case RegistryWhoisFailure::Stopped:
            return Trouble::Stopped;
        default:
            return Trouble::Other;
    }
}

// Retry-After holds either a number of seconds or an HTTP date; anything else is shown as the
// server sent it, converted so that it stays on its line.
std::string WhenToTryAgain(const std::string& retryAfter) {
    // An empty value must be caught first, because all_of over an empty string is true and would
    // give "try again in  seconds".
    if (retryAfter.empty()) {
        return "wait a few minutes, then try again";
    }
    const std::string shown = ToSingleByte(retryAfter);
    // The digit test runs on the raw value, e.g. "1" gives "try again in 1 second" and "120" gives
    // "try again in 120 seconds"; a leading zero as in "01" still reads "seconds".
    if (std::all_of(retryAfter.begin(), retryAfter.end(), IsAsciiDigit)) {
        return "try again in " + shown + (retryAfter == "1" ? " second" : " seconds");
    }
    return "try again after " + shown;
}

// What the user reads about one failed step: `host` is the server of `step`, which names it as
// a whole ("the registry's WHOIS server whois.nic.io").
struct Failed {
    Trouble trouble;
    std::string host;
    std::string step;
    // Read only for RateLimited.
    std::string retryAfter;
    // Read only for NotRegistered.
    std::string asked;
};

// Most headlines name the host; Stopped and the generic line name the whole step instead.
std::string Headline(const Failed& failed) {
    const std::string& host = failed.host;
    switch (failed.trouble) {
        case Trouble::Unresolved:
            return "Server not found: the name " + host +
                   " could not be found; check the Internet connection, then try again.";
        case Trouble::Refused:
            return "Connection refused: " + host +
                   " did not accept the connection; the server may be down, so try again later.";
        case Trouble::TimedOut:
            return "Timed out: " + host +
                   " did not answer in time; the server or the connection may be slow, so try "
                   "again later.";
        case Trouble::CutShort:
            return "Answer cut short: " + host +
                   " closed the connection before its answer was complete; try again.";
        case Trouble::Stopped:
            return "Stopped: the lookup was stopped while " + failed.step +
                   " was asked; press the button again to ask anew.";
        case Trouble::RateLimited:
            return "Too many requests: " + host + " is limiting requests; " +
                   WhenToTryAgain(failed.retryAfter) + ".";
        case Trouble::NotRegistered:
            return "Not registered: " + host + " has no record of " + failed.asked +
                   "; check what you typed.";
        case Trouble::Other:
            break;
    }
    return "Lookup failed: " + failed.step + " gave no usable answer; try again later.";
}

// An empty host means no server was reached yet, so the generic phrase serves as both the host and
// the step.
Failed FromRdap(const RdapError& error, const RdapStepPlace& place, const std::string& asked) {
    if (place.host.empty()) {
        const std::string server = "the registry's RDAP server";
        return Failed{TroubleOf(error.Kind()), server, server, error.RetryAfter(), asked};
    }
    const std::string host = ToSingleByte(place.host);
    // In the bootstrap phase, the failing server is the one serving IANA's list rather than the
    // registry's own.
    std::string step = place.phase == RdapPhase::Bootstrap
                           ? "IANA's list of RDAP servers at " + host
                           : "the registry's RDAP server " + host;
    return Failed{TroubleOf(error.Kind()), host, std::move(step), error.RetryAfter(), asked};
}

Failed FromWhois(const RegistryWhoisError& error) {
    const std::string& host = error.Host();
    // The IANA host is named as IANA's. With no host, the bare phrase stands in the headline where
    // a host name would go.
    std::string step = host == kIanaWhoisHost ? "IANA's WHOIS server " + host
                       : host.empty()         ? std::string("the registry's WHOIS server")
                                              : "the registry's WHOIS server " + host;
    return Failed{TroubleOf(error.Kind()), host.empty() ? step : host, std::move(step), {}, {}};
}

// For example, Cause("RDAP", "x") gives "    RDAP: x".
std::string Cause(const char* step, const char* sentence) {
    return std::string(kCauseIndent) + step + ": " + sentence;
}

}  // namespace

std::vector<std::string> RdapFailureLines(const RdapError& error, const RdapStepPlace& place,
                                          const std::string& asked) {
    const Failed failed = FromRdap(error, place, asked);
    // A name that cannot be asked for, a busy client, a registry without RDAP and an answer
    // that is no usable record are told best by the client's own sentence.
    if (failed.trouble == Trouble::Other) {
        return {kRdapFailurePrefix + std::string(error.what())};
    }
    // Without a host the stop came before any server was asked. Otherwise the headline alone
    // suffices, since the stop is its own cause.
    if (failed.trouble == Trouble::Stopped) {
        return place.host.empty() ? StoppedBeforeStartLines() : std::vector{Headline(failed)};
    }
    return {Headline(failed), Cause("RDAP", error.what())};
}

// The headline comes from the WHOIS failure, the last step taken, and the RDAP cause line follows
// it.
std::vector<std::string> WhoisFailureLines(const RdapError& rdap, const RdapStepPlace& place,
                                           const RegistryWhoisError& whois) {
    const Failed failed = FromWhois(whois);
    std::vector<std::string> lines;
    if (failed.trouble == Trouble::Unresolved && rdap.Kind() == RdapFailure::Resolve) {
        // Two servers' names, and neither found: the connection is at fault, not the names.
        lines.push_back("No connection: neither " + FromRdap(rdap, place, {}).host + " nor " +
                        failed.host +
                        " could be found; check that this computer is connected to the "
                        "Internet, then try again.");
    } else {
        lines.push_back(Headline(failed));
    }
    // The RDAP line is always kept, since it tells why the WHOIS server was asked at all.
    lines.push_back(Cause("RDAP", rdap.what()));
    // A stopped WHOIS step gets no WHOIS cause line: the headline already says it was stopped.
    if (failed.trouble != Trouble::Stopped) {
        lines.push_back(Cause("WHOIS", whois.what()));
    }
    return lines;
}

Outcome RdapFailedOutcome(const RdapError& error, const RdapStepPlace& place,
                          const std::string& asked) {
    // Only a stopped RDAP step counts as Stopped; every other kind ends as Failed.
    return FailedOutcome(
        error.Kind() == RdapFailure::Stopped ? LookupOutcome::Stopped : LookupOutcome::Failed,
        RdapFailureLines(error, place, asked));
}

// Used for a stop raised before any server was reached, by this file and by the routes.
std::vector<std::string> StoppedBeforeStartLines() {
    return {
        "Stopped: the lookup was stopped before any server was asked; press the button again "
        "to ask anew."};
}

}  // namespace quenbrook
