/*
 * Maps a status as written in a WHOIS or RDAP answer to its EPP code, a plain-English meaning and
 * who sets it. MeanStatus first cuts off any trailing link or bracketed remark with WithoutRemark.
 * It then turns the rest into the EPP spelling with EppStatus and looks that up case-insensitively
 * in kKnownStatuses. A status that matches no row keeps its trimmed text and is marked unknown.
 */
#include "record/StatusMeaning.h"

#include <array>

#include "record/RdapStatus.h"
#include "text/AsciiCase.h"
#include "text/Trim.h"

namespace quenbrook {

namespace {

// One table row: the EPP spelling, whether the registrar (client), the registry (server) or
// neither sets it, and a one-sentence meaning.
struct KnownStatus {
    std::string_view code;
    StatusSetter setter;
    std::string_view meaning;
};

// The EPP domain statuses, the grace and redemption states, the host and contact state "linked"
// (RDAP's "associated") and the states only RDAP has. RDAP's spellings are not listed: EppStatus
// turns each into the EPP word.
constexpr std::array kKnownStatuses{
    KnownStatus{"ok", StatusSetter::Neither,
                "Nothing is pending and nothing is prohibited: the name works normally."},
    KnownStatus{"inactive", StatusSetter::Neither,
                "The name has no name servers, so it does not resolve."},
    KnownStatus{"pendingCreate", StatusSetter::Neither,
                "The registry has been asked to create the name and has not finished."},
    KnownStatus{"pendingDelete", StatusSetter::Neither,
                "The name is about to be deleted and can no longer be renewed or changed."},
    KnownStatus{"pendingRenew", StatusSetter::Neither,
                "A renewal has been asked for and the registry has not finished it."},
    KnownStatus{"pendingTransfer", StatusSetter::Neither,
                "A move to another registrar has been asked for and awaits an answer."},
    KnownStatus{"pendingUpdate", StatusSetter::Neither,
                "A change to the name has been asked for and the registry has not finished it."},
    KnownStatus{"clientDeleteProhibited", StatusSetter::Registrar,
                "The registrar does not let the name be deleted."},
    KnownStatus{"serverDeleteProhibited", StatusSetter::Registry,
                "The registry does not let the name be deleted."},
    KnownStatus{"clientHold", StatusSetter::Registrar,
                "The registrar keeps the name out of the DNS, so it does not resolve."},
    KnownStatus{"serverHold", StatusSetter::Registry,
                "The registry keeps the name out of the DNS, so it does not resolve."},
    KnownStatus{"clientRenewProhibited", StatusSetter::Registrar,
                "The registrar does not let the name be renewed."},
    KnownStatus{"serverRenewProhibited", StatusSetter::Registry,
                "The registry does not let the name be renewed."},
    KnownStatus{"clientTransferProhibited", StatusSetter::Registrar,
                "The registrar does not let the name move to another registrar."},
    KnownStatus{"serverTransferProhibited", StatusSetter::Registry,
                "The registry does not let the name move to another registrar."},
    KnownStatus{"clientUpdateProhibited", StatusSetter::Registrar,
                "The registrar does not let the name's data be changed."},
    KnownStatus{"serverUpdateProhibited", StatusSetter::Registry,
                "The registry does not let the name's data be changed."},
    KnownStatus{"addPeriod", StatusSetter::Neither,
                "The name was registered a few days ago and may still be dropped for a refund."},
    KnownStatus{"autoRenewPeriod", StatusSetter::Neither,
                "The registry renewed the name on its expiry and the registrar may still undo it."},
    KnownStatus{"renewPeriod", StatusSetter::Neither,
                "The name was renewed a few days ago and the renewal may still be undone."},
    KnownStatus{"transferPeriod", StatusSetter::Neither,
                "The name moved to a new registrar a few days ago."},
    KnownStatus{"redemptionPeriod", StatusSetter::Neither,
                "The name was deleted and only its registrar can still restore it."},
    KnownStatus{"pendingRestore", StatusSetter::Neither,
                "The registrar asked to restore the deleted name and the registry awaits its "
                "report."},
    KnownStatus{"linked", StatusSetter::Neither,
                "Another object in the registry refers to this one."},
    KnownStatus{"locked", StatusSetter::Neither, "The object cannot be changed."},
    KnownStatus{"removed", StatusSetter::Neither,
                "Some of the object's data was left out of the answer."},
    KnownStatus{"obscured", StatusSetter::Neither,
                "Some of the object's data was replaced by other values in the answer."},
    KnownStatus{"private", StatusSetter::Neither, "The object's data is not made public."},
    KnownStatus{"proxy", StatusSetter::Neither, "The contact shown stands in for the real one."},
    KnownStatus{"validated", StatusSetter::Neither,
                "The registry or registrar has checked the object's data."},
    KnownStatus{"renewProhibited", StatusSetter::Neither, "The name may not be renewed."},
    KnownStatus{"updateProhibited", StatusSetter::Neither, "The name's data may not be changed."},
    KnownStatus{"transferProhibited", StatusSetter::Neither,
                "The name may not move to another registrar."},
    KnownStatus{"deleteProhibited", StatusSetter::Neither, "The name may not be deleted."},
};

// WHOIS answers follow the code with the ICANN page that explains it, bare or in brackets, or
// with a remark of the registry's in brackets ("ok (paid and in zone)").
std::string_view WithoutRemark(std::string_view given) {
    const std::string_view trimmed = TrimControls(given);
    // Starting at 1 means a remark needs a blank or tab before it, so text that begins with "(" or
    // a link is kept whole. Example: "ok (paid and in zone)" is cut at the "(" after the blank and
    // gives "ok".
    for (std::size_t at = 1; at < trimmed.size(); ++at) {
        const std::string_view rest = trimmed.substr(at);
        if ((trimmed[at - 1] == ' ' || trimmed[at - 1] == '\t') &&
            (StartsWithIgnoringAsciiCase(rest, "http://") ||
             StartsWithIgnoringAsciiCase(rest, "https://") || rest.front() == '(')) {
            // Trimmed again to drop the blank that stood before the cut.
            return TrimControls(trimmed.substr(0, at));
        }
    }
    return trimmed;
}

}  // namespace

StatusMeaning MeanStatus(std::string_view given) {
    const std::string_view code = WithoutRemark(given);
    // RdapWords lower-cases everything, so "clientTransferProhibited" arrives here as
    // "clienttransferprohibited"; only blank-separated words gain capitals.
    const std::string epp = EppStatus(code);
    for (const KnownStatus& known : kKnownStatuses) {
        // The case-insensitive match lets that lower-cased form still find its row; the code
        // returned is the table's spelling, not the input's.
        if (SameIgnoringAsciiCase(known.code, epp)) {
            return {std::string(known.code), true, std::string(known.meaning), known.setter};
        }
    }
    // An unknown status keeps the remark-stripped text as given, not its EPP form, and is marked
    // as set by neither.
    return {std::string(code), false, "The tool does not know this status.", StatusSetter::Neither};
}

}  // namespace quenbrook
