#include "RdapText.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "AsciiCase.h"
#include "RdapJson.h"
#include "RdapStatus.h"
#include "RdapVcard.h"
#include "SingleByteText.h"

namespace quenbrook {

namespace {

using Json = nlohmann::json;

const Json& Member(const Json& object, std::string_view key) {
    static const Json kNull;
    if (!object.is_object()) {
        return kNull;
    }
    const auto found = object.find(key);
    return found == object.end() ? kNull : *found;
}

const Json& Array(const Json& object, std::string_view key) {
    static const Json kEmpty = Json::array();
    const Json& member = Member(object, key);
    return member.is_array() ? member : kEmpty;
}

std::string Text(const Json& object, std::string_view key) {
    return ScalarText(Member(object, key));
}

std::vector<std::string> Roles(const Json& entity) {
    std::vector<std::string> roles;
    for (const auto& role : Array(entity, "roles")) {
        if (role.is_string()) {
            roles.push_back(AsciiLower(role.get<std::string>()));
        }
    }
    return roles;
}

bool HasRole(const Json& entity, const std::string& role) {
    const auto roles = Roles(entity);
    return std::find(roles.begin(), roles.end(), role) != roles.end();
}

std::string RoleLabel(const std::string& role) {
    if (role == "administrative") {
        return "Admin";
    }
    if (role == "technical") {
        return "Tech";
    }
    if (role == "noc") {
        return "NOC";
    }
    std::string label = role;
    if (!label.empty()) {
        label[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(label[0])));
    }
    return label;
}

// Collects the lines of the text; every value goes through the single-byte conversion.
class Lines {
public:
    // Pieces go straight onto the text: a 1 MiB answer makes tens of thousands of lines, and a
    // temporary string per line cost as much as the rest of the work.
    void Add(std::string_view label, const std::string& utf8) {
        if (!utf8.empty()) {
            text_ += label;
            text_ += ": ";
            AppendLine(utf8);
        }
    }
    void Plain(std::string_view utf8) { AppendLine(utf8); }
    // A text that may hold line breaks of its own, one result line per line.
    void Paragraph(std::string_view utf8) {
        std::string line;
        for (;;) {
            const std::size_t end = utf8.find('\n');
            line.assign(utf8.substr(0, end));
            line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
            Plain(line);
            if (end == std::string_view::npos) {
                return;
            }
            utf8.remove_prefix(end + 1);
        }
    }
    void Blank() { text_ += "\r\n"; }
    std::string Take() { return std::move(text_); }

private:
    void AppendLine(std::string_view utf8) {
        text_ += ToSingleByte(utf8);
        text_ += "\r\n";
    }

    std::string text_;
};

void Registrar(const Json& entity, Lines& lines) {
    const RdapContact contact = ContactOf(entity);
    lines.Add("Registrar", contact.name.empty() ? contact.organization : contact.name);
    for (const auto& id : Array(entity, "publicIds")) {
        if (AsciiLower(Text(id, "type")) == "iana registrar id") {
            lines.Add("Registrar IANA ID", Text(id, "identifier"));
        }
    }
    for (const std::string& url : contact.urls) {
        lines.Add("Registrar URL", url);
    }
    if (contact.urls.empty()) {
        for (const auto& link : Array(entity, "links")) {
            if (AsciiLower(Text(link, "rel")) == "about") {
                lines.Add("Registrar URL", Text(link, "href"));
            }
        }
    }
    for (const auto& nested : Array(entity, "entities")) {
        if (HasRole(nested, "abuse")) {
            const RdapContact abuse = ContactOf(nested);
            for (const std::string& email : abuse.emails) {
                lines.Add("Registrar Abuse Contact Email", email);
            }
            for (const std::string& phone : abuse.phones) {
                lines.Add("Registrar Abuse Contact Phone", phone);
            }
        }
    }
}

void Contact(const std::string& label, const Json& entity, Lines& lines) {
    const RdapContact contact = ContactOf(entity);
    lines.Add(label + " ID", Text(entity, "handle"));
    lines.Add(label + " Name", contact.name);
    lines.Add(label + " Organization", contact.organization);
    for (const std::string& street : contact.street) {
        lines.Add(label + " Street", street);
    }
    lines.Add(label + " City", contact.city);
    lines.Add(label + " State/Province", contact.region);
    lines.Add(label + " Postal Code", contact.postalCode);
    lines.Add(label + " Country", contact.country);
    if (contact.street.empty() && contact.city.empty()) {
        for (const std::string& line : contact.addressLabel) {
            lines.Add(label + " Address", line);
        }
    }
    for (const std::string& email : contact.emails) {
        lines.Add(label + " Email", email);
    }
    for (const std::string& phone : contact.phones) {
        lines.Add(label + " Phone", phone);
    }
    for (const std::string& fax : contact.faxes) {
        lines.Add(label + " Fax", fax);
    }
}

void Dnssec(const Json& domain, Lines& lines) {
    const Json& secure = Member(domain, "secureDNS").is_object() ? Member(domain, "secureDNS")
                                                                 : Member(domain, "secureDns");
    if (!secure.is_object()) {
        return;
    }
    const Json& signedDelegation = Member(secure, "delegationSigned");
    if (signedDelegation.is_boolean()) {
        lines.Add("DNSSEC", signedDelegation.get<bool>() ? "signedDelegation" : "unsigned");
    }
    for (const auto& ds : Array(secure, "dsData")) {
        lines.Add("DNSSEC DS Data", Text(ds, "keyTag") + " " + Text(ds, "algorithm") + " " +
                                        Text(ds, "digestType") + " " + Text(ds, "digest"));
    }
    for (const auto& key : Array(secure, "keyData")) {
        lines.Add("DNSSEC Key Data", Text(key, "flags") + " " + Text(key, "protocol") + " " +
                                         Text(key, "algorithm") + " " + Text(key, "publicKey"));
    }
}

// RFC 9537: what the server left out or emptied, and why.
void Redactions(const Json& domain, Lines& lines) {
    for (const auto& redacted : Array(domain, "redacted")) {
        const Json& name = Member(redacted, "name");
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
        if (method.empty()) {
            method = "removal";
        }
        lines.Add("Redacted", (what.empty() ? "(unnamed)" : what) + " (" + method +
                                  (reason.empty() ? "" : "; reason: " + reason) + ")");
    }
}

void Notes(const Json& domain, std::string_view key, Lines& lines) {
    for (const auto& note : Array(domain, key)) {
        lines.Blank();
        if (!Text(note, "title").empty()) {
            lines.Paragraph(Text(note, "title"));
        }
        for (const auto& line : Array(note, "description")) {
            lines.Paragraph(ScalarText(line));
        }
        for (const auto& link : Array(note, "links")) {
            lines.Add("Link", Text(link, "href"));
        }
    }
}

void Record(const RdapRecord& record, Lines& lines) {
    lines.Add("RDAP URL", record.url);
    if (record.answeredUrl != record.url) {
        lines.Add("Redirected to", record.answeredUrl);
    }
    const RdapJsonResult parsed = ParseRdapJson(record.body);
    if (!parsed.problem.empty()) {
        lines.Plain("The answer is not RDAP JSON: " + parsed.problem + ".");
        return;
    }
    const Json& domain = parsed.value;
    const std::string ldh = Text(domain, "ldhName");
    const std::string unicode = Text(domain, "unicodeName");
    lines.Add("Domain Name", ldh.empty() ? unicode : ldh);
    if (!ldh.empty() && AsciiLower(unicode) != AsciiLower(ldh)) {
        lines.Add("Domain Name (Unicode)", unicode);
    }
    lines.Add("Registry Domain ID", Text(domain, "handle"));
    lines.Add("WHOIS Server", Text(domain, "port43"));
    for (const auto& entity : Array(domain, "entities")) {
        if (HasRole(entity, "registrar")) {
            Registrar(entity, lines);
        }
    }
    std::string rdapDatabase;
    for (const auto& event : Array(domain, "events")) {
        const std::string action = Text(event, "eventAction");
        if (AsciiLower(action) == "last update of rdap database") {
            rdapDatabase = Text(event, "eventDate");
        } else {
            lines.Add(EventLabel(action), Text(event, "eventDate"));
        }
    }
    for (const auto& status : Array(domain, "status")) {
        lines.Add("Domain Status", EppStatus(ScalarText(status)));
    }
    for (const auto& server : Array(domain, "nameservers")) {
        const std::string name = Text(server, "ldhName");
        lines.Add("Name Server", name.empty() ? Text(server, "unicodeName") : name);
    }
    Dnssec(domain, lines);
    for (const auto& entity : Array(domain, "entities")) {
        if (HasRole(entity, "registrar")) {
            continue;
        }
        for (const std::string& role : Roles(entity)) {
            Contact(RoleLabel(role), entity, lines);
        }
    }
    Redactions(domain, lines);
    if (!rdapDatabase.empty()) {
        lines.Plain(">>> Last update of RDAP database: " + rdapDatabase + " <<<");
    }
    Notes(domain, "notices", lines);
    Notes(domain, "remarks", lines);
}

}  // namespace

std::string RdapResultText(const RdapAnswer& answer) {
    Lines lines;
    Record(answer.registry, lines);
    lines.Blank();
    if (answer.registrar) {
        lines.Plain("Registrar's record");
        Record(*answer.registrar, lines);
    } else if (!answer.registrarUrl.empty()) {
        lines.Plain("Registrar's record: not available from " + answer.registrarUrl + ": " +
                    answer.registrarFailure);
    } else {
        lines.Plain("Registrar's record: the registry's answer links to none.");
    }
    return lines.Take();
}

}  // namespace quenbrook
