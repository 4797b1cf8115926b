/*
 * Renders an RdapAnswer as WHOIS-style text: the registry's record, then either the registrar's
 * record under its heading or one line saying why there is none. Each record is written through
 * its own RdapTextLines, limited by kRdapRecordTextLimit. RecordPart catches that object's Full
 * and appends the cut line, so a long registry record cannot crowd out the registrar's part.
 * Record walks one domain object in a fixed order, with one helper for each section. All parts
 * share one RdapStopCheck, stepped for each array element so that a stop ends the work.
 */
#include "rdap/render/RdapText.h"

#include <initializer_list>
#include <string_view>
#include <vector>

#include "rdap/render/RdapObjectText.h"
#include "rdap/render/RdapTextLines.h"
#include "rdap/render/RdapVcard.h"
#include "record/RdapStatus.h"
#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

using Json = nlohmann::json;
using namespace rdaptext;

void Registrar(const Json& entity, RdapTextLines& lines) {
    RdapStopCheck& stop = lines.Stop();
    const RdapContact contact = ContactOf(entity, stop);
    // A registrar with no vCard name is shown by its organization.
    lines.Add(kRegistrarLabel, contact.name.empty() ? contact.organization : contact.name);
    for (const auto& id : Array(entity, "publicIds")) {
        stop.Step();
        // Only publicIds of type "IANA Registrar ID", compared ignoring ASCII case, give the ID
        // line; other identifier types are skipped.
        if (SameIgnoringAsciiCase(Text(id, "type"), "iana registrar id")) {
            lines.Add(kRegistrarIanaIdLabel, Text(id, "identifier"));
        }
    }
    for (const std::string& url : contact.urls) {
        lines.Add(kRegistrarUrlLabel, url);
    }
    // "about" links stand in only when the contact carries no URL of its own, so a registrar
    // giving both is not listed twice.
    if (contact.urls.empty()) {
        for (const auto& link : Array(entity, "links")) {
            stop.Step();
            if (SameIgnoringAsciiCase(Text(link, "rel"), "about")) {
                lines.Add(kRegistrarUrlLabel, Text(link, "href"));
            }
        }
    }
    Reach(kRegistrarLabel, contact, lines);
    // The abuse lines come from nested entities that hold the abuse role, and only their emails
    // and phones are written.
    for (const auto& nested : Array(entity, "entities")) {
        stop.Step();
        if (!RolesOf(nested, stop).Has(kAbuseRole)) {
            continue;
        }
        const RdapContact abuse = ContactOf(nested, stop);
        for (const std::string& email : abuse.emails) {
            lines.Add(kAbuseEmailLabel, email);
        }
        for (const std::string& phone : abuse.phones) {
            lines.Add(kAbusePhoneLabel, phone);
        }
    }
}

void Events(const Json& domain, RdapRecordKind kind, std::string& rdapDatabase,
            RdapTextLines& lines) {
    for (const auto& event : Array(domain, "events")) {
        lines.Stop().Step();
        const std::string action = Text(event, "eventAction");
        const std::string date = Text(event, "eventDate");
        // The database-update event gets no line here; its date is kept for the closing ">>>"
        // line, and if it appears more than once, the last date wins.
        if (IsRdapDatabaseUpdate(action)) {
            rdapDatabase = date;
        } else if (const auto label = RdapEventLabel(action, kind)) {
            lines.Add(*label, date);
        } else {
            lines.Add(kEventLabel, action);
            lines.Add(kEventDateLabel, date);
        }
    }
}

void NameServers(const Json& domain, RdapTextLines& lines) {
    for (const auto& server : Array(domain, "nameservers")) {
        lines.Stop().Step();
        // ldhName is preferred over unicodeName; a server with neither is skipped along with its
        // addresses.
        std::string name = Text(server, "ldhName");
        if (name.empty()) {
            name = Text(server, "unicodeName");
        }
        if (name.empty()) {
            continue;
        }
        lines.Add(kNameServerLabel, name);
        const Json& addresses = Member(server, "ipAddresses");
        // IPv4 addresses come before IPv6 ones; a missing ipAddresses yields null, whose arrays
        // read as empty.
        for (const char* family : {"v4", "v6"}) {
            for (const auto& address : Array(addresses, family)) {
                lines.Stop().Step();
                lines.Add(kNameServerIpLabel, ScalarText(address));
            }
        }
    }
}

// The members named, those that are there, one blank between.
std::string Fields(const Json& object, std::initializer_list<std::string_view> keys) {
    // {keyTag: 12345, algorithm: 8, digestType: 2} with no digest gives "12345 8 2".
    std::string fields;
    for (const std::string_view key : keys) {
        const std::string field = Text(object, key);
        if (!field.empty()) {
            fields += fields.empty() ? "" : " ";
            fields += field;
        }
    }
    return fields;
}

void Dnssec(const Json& domain, RdapTextLines& lines) {
    // "secureDNS" is read when it is an object, and otherwise "secureDns".
    const Json& secure = Member(domain, "secureDNS").is_object() ? Member(domain, "secureDNS")
                                                                 : Member(domain, "secureDns");
    if (!secure.is_object()) {
        return;
    }
    const Json& signedDelegation = Member(secure, "delegationSigned");
    // Only a JSON boolean gives the DNSSEC line; a string such as "true" gives none.
    if (signedDelegation.is_boolean()) {
        lines.Add(kDnssecLabel, signedDelegation.get<bool>() ? "signedDelegation" : "unsigned");
    }
    for (const auto& ds : Array(secure, "dsData")) {
        lines.Stop().Step();
        lines.Add(kDsDataLabel, Fields(ds, {"keyTag", "algorithm", "digestType", "digest"}));
    }
    for (const auto& key : Array(secure, "keyData")) {
        lines.Stop().Step();
        lines.Add(kKeyDataLabel, Fields(key, {"flags", "protocol", "algorithm", "publicKey"}));
    }
}

// RFC 9537: what the server left out or emptied, and why. An entry that names nothing, gives
// no reason and no method says nothing, and is left out.
void Redactions(const Json& domain, RdapTextLines& lines) {
    for (const auto& redacted : Array(domain, "redacted")) {
        lines.Stop().Step();
        const Json& name = Member(redacted, "name");
        // The redacted item is named by name.type, then name.description, then prePath, then
        // postPath, taking the first that is not empty.
        std::string what = Text(name, "type");
        if (what.empty()) {
            what = Text(name, "description");
        }
        if (what.empty()) {
            what = Text(redacted, "prePath");
        }
        if (what.empty()) {
            what = Text(redacted, "postPath");
        }
        const Json& reasonObject = Member(redacted, "reason");
        std::string reason = Text(reasonObject, "description");
        if (reason.empty()) {
            reason = Text(reasonObject, "type");
        }
        std::string method = Text(redacted, "method");
        if (what.empty() && reason.empty() && method.empty()) {
            continue;
        }
        if (method.empty()) {
            method = "removal";
        }
        // A name of type "Registrant Email" with reason "privacy" and no method gives "Registrant
        // Email (removal; reason: privacy)".
        lines.Add(kRedactedLabel, (what.empty() ? "(unnamed)" : what) + " (" + method +
                                      (reason.empty() ? "" : "; reason: " + reason) + ")");
    }
}

void Record(const RdapRecord& record, RdapRecordKind kind, RdapTextLines& lines) {
    lines.Add(kRdapUrlLabel, record.url);
    // The redirect line appears only when the answering URL differs from the URL asked.
    if (record.answeredUrl != record.url) {
        lines.Add(kRedirectedLabel, record.answeredUrl);
    }
    if (record.plainHttp) {
        lines.Add(kTransportLabel, kPlainHttpNote);
    }
    RdapStopCheck& stop = lines.Stop();
    const Json& domain = record.document;
    const std::string ldh = Text(domain, "ldhName");
    const std::string unicode = Text(domain, "unicodeName");
    lines.Add(kDomainNameLabel, ldh.empty() ? unicode : ldh);
    // The Unicode line is written only when it differs from the LDH name beyond ASCII case. With
    // no ldhName, the Unicode name has already been used as the domain name.
    if (!ldh.empty() && AsciiLower(unicode) != AsciiLower(ldh)) {
        lines.Add(kUnicodeNameLabel, unicode);
    }
    lines.Add(kDomainIdLabel, Text(domain, "handle"));
    lines.Add(kWhoisServerLabel, Text(domain, "port43"));
    // Roles are read once, in this first pass, and kept in entity order. Registrar entities are
    // written here, next to the domain fields. The later contact pass indexes this vector by
    // walking the same array, and skips those registrars.
    std::vector<Roles> roles;
    for (const auto& entity : Array(domain, "entities")) {
        roles.push_back(RolesOf(entity, stop));
        if (roles.back().Has(kRegistrarRole)) {
            Registrar(entity, lines);
        }
    }
    std::string rdapDatabase;
    Events(domain, kind, rdapDatabase, lines);
    for (const auto& status : Array(domain, "status")) {
        stop.Step();
        lines.Add(kStatusLabel, EppStatus(ScalarText(status)));
    }
    NameServers(domain, lines);
    Dnssec(domain, lines);
    std::size_t index = 0;
    for (const auto& entity : Array(domain, "entities")) {
        const Roles& entityRoles = roles[index++];
        if (!entityRoles.Has(kRegistrarRole)) {
            Contact(entity, entityRoles, lines);
        }
    }
    Redactions(domain, lines);
    // Written only when an event carried the database update; the label opens with ">>>" and "
    // <<<" closes the line.
    if (!rdapDatabase.empty()) {
        lines.Add(kRdapDatabaseLabel, rdapDatabase + " <<<");
    }
    Notes(domain, "notices", lines);
    Notes(domain, "remarks", lines);
}

// One record's part, ended by the cut line where it reached its limit.
void RecordPart(const RdapRecord& record, RdapRecordKind kind, std::string& text,
                RdapStopCheck& stop) {
    // Each record gets its own limit, so one record's size never reduces another's.
    RdapTextLines lines(text, kRdapRecordTextLimit, stop);
    try {
        Record(record, kind, lines);
    } catch (const RdapTextLines::Full&) {
        text += kRdapTextCutLine;
        text += "\r\n";
    }
}

}  // namespace

std::string RdapResultText(const RdapAnswer& answer, const StopFlag* stop) {
    RdapStopCheck check(stop);
    // The stop is checked before any work and again after the last part.
    check.Now();
    std::string text;
    RecordPart(answer.registry, RdapRecordKind::Registry, text, check);
    text += "\r\n";
    if (answer.registrar) {
        text += kRegistrarRecordLabel;
        text += "\r\n";
        RecordPart(*answer.registrar, RdapRecordKind::Registrar, text, check);
    } else {
        // Without a registrar record, one line says why: the registry linked to none, or the
        // registrar's URL with its failure.
        RdapTextLines lines(text, kRdapRecordTextLimit, check);
        lines.Add(kRegistrarRecordLabel, answer.registrarUrl.empty()
                                             ? "the registry's answer links to none."
                                             : "not available from " + answer.registrarUrl + ": " +
                                                   answer.registrarFailure);
    }
    check.Now();
    return text;
}

}  // namespace quenbrook
