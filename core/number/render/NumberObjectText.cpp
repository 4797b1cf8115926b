/*
 * Builds the text that ip network and autnum answers share. NumberObjectText sets up a stop check
 * and a line writer bounded by kRdapRecordTextLimit, runs Body, and turns a full writer into the
 * cut line. Body writes the URL and hop lines, the caller's fields and the country. It then walks
 * the entities once into a flat list, which serves both the organisation line and the contacts.
 * Events, statuses, the RDAP database date, remarks and notices follow. CheckNumberClass is the
 * class check callers run first.
 */
#include "number/render/NumberObjectText.h"

#include <utility>
#include <vector>

#include "number/NumberAnswerError.h"
#include "number/render/NumberLabels.h"
#include "rdap/render/RdapObjectText.h"
#include "rdap/render/RdapText.h"
#include "record/RdapStatus.h"
#include "text/SingleByteText.h"

namespace quenbrook {

namespace {

using Json = nlohmann::json;
using namespace rdaptext;

// A server's class name in an error sentence: enough of it to recognise, never a line's worth.
constexpr std::size_t kClassNameShown = 64;

// Holds a pointer into the answer, so a Party is good only while the answer lives; roles are read
// once here and reused for the organisation and contact passes.
struct Party {
    const Json* entity;
    Roles roles;
};

// Every entity, nested ones after their holder, in the order the answer gives them. A list
// kept by hand rather than recursion: the depth is the server's to choose.
std::vector<Party> Parties(const Json& answer, RdapStopCheck& stop) {
    std::vector<Party> parties;
    std::vector<const Json*> pending;
    const Json& top = Array(answer, "entities");
    // Pushed in reverse so that popping from the back yields answer order. With A holding A1, then
    // B, pending goes [B, A], then [B, A1], giving A, A1, B.
    for (auto entity = top.rbegin(); entity != top.rend(); ++entity) {
        pending.push_back(&*entity);
    }
    while (!pending.empty()) {
        const Json* entity = pending.back();
        pending.pop_back();
        // One step per entity bounds the walk however deep or wide the server nests.
        stop.Step();
        parties.push_back({entity, RolesOf(*entity, stop)});
        const Json& nested = Array(*entity, "entities");
        for (auto inner = nested.rbegin(); inner != nested.rend(); ++inner) {
            pending.push_back(&*inner);
        }
    }
    return parties;
}

void Organization(const std::vector<Party>& parties, RdapTextLines& lines) {
    // The registrant role's index is looked up once and reused on every call.
    static const std::size_t registrant = KnownRdapRole("registrant").value_or(0);
    for (const Party& party : parties) {
        if (!party.roles.Has(registrant)) {
            continue;
        }
        const RdapContact contact = ContactOf(*party.entity, lines.Stop());
        // The organisation name is preferred over the person's. A handle is added in parentheses,
        // or stands alone when there is no name: "Example Org" with "EO-1" gives "Example Org
        // (EO-1)".
        std::string name = contact.organization.empty() ? contact.name : contact.organization;
        const std::string handle = Text(*party.entity, "handle");
        if (!handle.empty()) {
            name += name.empty() ? handle : " (" + handle + ")";
        }
        lines.Add(kOrganizationLabel, name);
        // Only the first registrant in walk order gives the Organization line.
        return;
    }
}

void Events(const Json& answer, std::string& rdapDatabase, RdapTextLines& lines) {
    for (const auto& event : Array(answer, "events")) {
        lines.Stop().Step();
        const std::string action = Text(event, "eventAction");
        const std::string date = Text(event, "eventDate");
        const std::string words = RdapWords(action);
        // The database update is kept for a later line rather than written here; a later such
        // event overwrites an earlier one.
        if (IsRdapDatabaseUpdate(action)) {
            rdapDatabase = date;
        } else if (words == "registration") {
            lines.Add(kRegDateLabel, date);
        } else if (words == "last changed") {
            lines.Add(kUpdatedLabel, date);
        } else {
            // Any action other than registration and last changed is shown as an event line paired
            // with its date line.
            lines.Add(kEventLabel, action);
            lines.Add(kEventDateLabel, date);
        }
    }
}

void Body(const Json& answer, std::string_view url, const NumberHops& hops,
          const std::function<void(RdapTextLines&)>& fields, RdapTextLines& lines) {
    lines.Add(kRdapUrlLabel, url);
    // The redirect line appears only when the answer came from a different, known URL.
    if (!hops.answeredUrl.empty() && hops.answeredUrl != url) {
        lines.Add(kRedirectedLabel, hops.answeredUrl);
    }
    if (hops.plainHttp) {
        lines.Add(kTransportLabel, kPlainHttpNote);
    }
    fields(lines);
    lines.Add(kCountryLabel, Text(answer, "country"));
    const std::vector<Party> parties = Parties(answer, lines.Stop());
    Organization(parties, lines);
    std::string rdapDatabase;
    Events(answer, rdapDatabase, lines);
    for (const auto& status : Array(answer, "status")) {
        lines.Stop().Step();
        lines.Add(kNumberStatusLabel, ScalarText(status));
    }
    // The abuse contact is what most readers come for: it leads the contacts.
    for (const bool abuse : {true, false}) {
        for (const Party& party : parties) {
            if (party.roles.Has(kAbuseRole) == abuse) {
                Contact(*party.entity, party.roles, lines);
            }
        }
    }
    if (!rdapDatabase.empty()) {
        // The database date goes after the contacts, marked with " <<<".
        lines.Add(kRdapDatabaseLabel, rdapDatabase + " <<<");
    }
    Notes(answer, "remarks", lines);
    Notes(answer, "notices", lines);
}

}  // namespace

void CheckNumberClass(const Json& answer, std::string_view className, std::string_view what) {
    const Json& given = Member(answer, "objectClassName");
    // The class is compared after RdapWords, the same form Events matches actions in; a non-string
    // class always fails.
    if (given.is_string() && RdapWords(given.get_ref<const std::string&>()) == className) {
        return;
    }
    std::string answered = "an answer without an object class";
    if (given.is_string()) {
        std::string shown = ToSingleByte(given.get_ref<const std::string&>());
        // A long class name is cut to kClassNameShown characters plus "...", so a server cannot
        // fill the error sentence.
        if (shown.size() > kClassNameShown) {
            shown.resize(kClassNameShown);
            shown += "...";
        }
        answered = "an object of the class \"" + shown + "\"";
    }
    throw NumberAnswerError(
        NumberAnswerFailure::WrongClass,
        "The server sent " + answered + " where " + std::string(what) + " was asked for.");
}

std::string NumberObjectText(const Json& answer, std::string_view url, const NumberHops& hops,
                             const StopFlag* stop,
                             const std::function<void(RdapTextLines&)>& fields) {
    RdapStopCheck check(stop);
    // A stop raised before the call ends it before any text is built.
    check.Now();
    std::string text;
    RdapTextLines lines(text, kRdapRecordTextLimit, check);
    try {
        Body(answer, url, hops, fields, lines);
    } catch (const RdapTextLines::Full&) {
        text += kRdapTextCutLine;
        text += "\r\n";
    }
    // A stop raised during the last lines still ends the call instead of returning the text.
    check.Now();
    return text;
}

}  // namespace quenbrook
