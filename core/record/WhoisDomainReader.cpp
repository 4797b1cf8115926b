/*
 * Reads a WHOIS domain answer into a DomainRecord. The text is converted to UTF-8, split on '\n',
 * and each line is classified by ReadLine as a comment, a not-found phrase, a labelled field, a
 * bare section header, a phrase-led line or a line of the open block. Reading carries state
 * between lines: a header with no value opens a block, and a blank line after its content closes
 * it. It also holds the day order the answer may state, the not-found flag and the hosts seen.
 * Most fields keep their first value. At the end, empty contacts are dropped and a verdict is
 * chosen.
 */
#include "record/WhoisDomainReader.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "address/IpPrefix.h"
#include "record/WhoisDate.h"
#include "record/WhoisLabels.h"
#include "record/WhoisLine.h"
#include "record/WhoisText.h"
#include "text/AsciiCase.h"

namespace quenbrook {

namespace {

// The registries' own words for a name nobody holds, at the start of a line (comment marks
// stripped), or as the whole of a status.
constexpr std::string_view kNotFoundStarts[] = {
    "no match for",
    "not found",
    "no matching record",
    "no entries found",
    "no match!!",
    "no found",
    "no data found",
    "domain not found",
    "object does not exist",
    "the queried object does not exist",
    "no object found",
    "nothing found",
    "this domain name has not been registered",
    "we do not have an entry in our database matching your query",
};
// The longest start of a line worth comparing with the phrases above and the section headers.
constexpr std::size_t kFoldedStart = 120;

// Compared with the whole folded status, so "free" marks the name unregistered but "free until"
// does not. Such a status adds no entry to statuses.
constexpr std::string_view kFreeStatuses[] = {"free", "available", "avail", "not registered"};

// The blocks a label with no value opens: its lines without a label belong to it.
enum class Block {
    None,
    // Opened by an unrecognised label with no value, so the unlabelled lines under it are dropped
    // rather than added to the block before it.
    Other,
    Name,
    Registrar,
    Status,
    NameServers,
    Contact,
};

// All the state carried from one line to the next while one answer is read; ReadWhoisDomain makes
// a fresh one per answer.
struct Reading {
    DomainRecord record;
    Block block = Block::None;
    // A blank line closes the block only once it has had lines, so a blank right after a "Name
    // Servers:" header keeps the list open.
    bool blockHasLines = false;
    // Set from a "dd/mm/yyyy" or "mm/dd/yyyy" mention and used only for dates read after it; dates
    // read earlier keep their result.
    DayOrder order = DayOrder::Unknown;
    bool notFound = false;
    // Lets the first Organization line in a Registrar block replace a name taken earlier, but only
    // once.
    bool registrarFromOrganization = false;
    // The hosts already listed, so that a long list costs its length.
    std::unordered_set<std::string> hosts;
};

// Needs at least one dot. Bytes of 0x80 and above pass, so UTF-8 names are kept, and '_' is
// allowed. A word with a blank or other punctuation fails.
bool IsHostName(std::string_view text) {
    if (text.empty() || text.find('.') == std::string_view::npos) {
        return false;
    }
    for (const char c : text) {
        if (!IsAsciiAlnum(c) && c != '.' && c != '-' && c != '_' &&
            static_cast<unsigned char>(c) < 0x80) {
            return false;
        }
    }
    return true;
}

// Splits on blanks and tabs only. The views point into text, so they are valid only while it is.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) {
            ++at;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') {
            ++end;
        }
        if (end > at) {
            words.push_back(text.substr(at, end - at));
        }
        at = end;
    }
    return words;
}

// "ns1.example.net [192.0.2.1] [OK]", "ns1.example.net (192.0.2.1)", "NS1.EXAMPLE.NET 192.0.2.1
// 2001:db8::1": the host first, then the addresses that parse as addresses.
void AddNameServer(Reading& reading, std::string_view value) {
    const std::vector<std::string_view> words = Words(value);
    if (words.empty()) {
        return;
    }
    std::string_view host = words.front();
    // A trailing root dot is dropped, so "ns1.example.net." becomes "ns1.example.net". A lone "."
    // is kept and then fails IsHostName.
    while (host.size() > 1 && host.back() == '.') {
        host.remove_suffix(1);
    }
    if (!IsHostName(host)) {
        return;
    }
    RecordNameServer server{AsciiLower(std::string(host)), {}};
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string_view word = words[i];
        while (!word.empty() && (word.front() == '[' || word.front() == '(')) {
            word.remove_prefix(1);
        }
        while (!word.empty() && (word.back() == ']' || word.back() == ')' || word.back() == ',')) {
            word.remove_suffix(1);
        }
        if (ParseIpPrefix(word) && word.find('/') == std::string_view::npos) {
            server.addresses.emplace_back(word);
        }
    }
    // A host already listed is ignored together with its addresses, so the first listing of a host
    // decides its addresses.
    if (reading.hosts.insert(server.host).second) {
        reading.record.nameServers.push_back(std::move(server));
    }
}

// "clientTransferProhibited https://icann.org/epp#clientTransferProhibited" keeps the code;
// "REGISTERED, DELEGATED, VERIFIED" is three.
void AddStatuses(Reading& reading, std::string_view value) {
    // Cuts the link and everything after it, so the value ends at the code.
    if (const std::size_t link = value.find(" http"); link != std::string_view::npos) {
        value = value.substr(0, link);
    }
    const std::string folded = FoldedWords(value);
    for (const std::string_view free : kFreeStatuses) {
        if (folded == free) {
            reading.notFound = true;
            return;
        }
    }
    // "OK-UNTIL 20271204000000": the status carries the expiry.
    if (StartsWithIgnoringAsciiCase(value, "ok-until ")) {
        // The first expiry wins: an expiry already given by a date field is not replaced.
        if (reading.record.registryExpiry.original.empty()) {
            reading.record.registryExpiry =
                ParseWhoisDate(value.substr(std::string_view("ok-until ").size()), reading.order);
        }
        // Keeps "OK-UNTIL" as written, in its own case, as the status itself.
        value = value.substr(0, std::string_view("ok-until").size());
    }
    ForEachListed(value, [&](std::string_view one) { reading.record.statuses.emplace_back(one); });
}

void SetDate(Reading& reading, RecordDate& date, std::string_view value) {
    // The first line for a date decides it. Once a value has been seen, even an empty one that
    // marked NotPublished, later lines for the same date are ignored.
    if (!date.original.empty() || date.gap != DateGap::NotInAnswer) {
        return;
    }
    if (value.empty()) {
        date.gap = DateGap::NotPublished;
        return;
    }
    if (IsRedactedWording(value)) {
        date.original = std::string(value);
        date.gap = DateGap::Redacted;
        return;
    }
    date = ParseWhoisDate(value, reading.order);
    // "19970711 #46903", "IMENA-UANIC 20091201121041": a date beside a note or a handle.
    const std::vector<std::string_view> words = Words(value);
    // Tried only when the whole value fails and has exactly two words. "19970711 #46903" fails
    // whole, "19970711" alone parses, and the result keeps the full text as original.
    if (!date.utc && words.size() == 2) {
        for (const std::string_view word : words) {
            RecordDate alone = ParseWhoisDate(word, reading.order);
            if (alone.utc) {
                alone.original = std::string(value);
                date = alone;
                return;
            }
        }
    }
}

// The first value wins. An empty value leaves the field empty, so a later line can still fill it.
void SetText(std::string& field, std::string_view value) {
    if (field.empty()) {
        field = std::string(value);
    }
}

// Keeps one contact per role. The returned reference points into record.contacts, so it stays
// valid only until another contact is added.
RecordContact& OpenContact(Reading& reading, std::string_view role) {
    for (RecordContact& contact : reading.record.contacts) {
        if (contact.role == role) {
            return contact;
        }
    }
    reading.record.contacts.push_back(RecordContact{std::string(role), {}, {}, {}, false, {}});
    return reading.record.contacts.back();
}

void ContactPart(RecordContact& contact, std::optional<WhoisField> part, std::string_view value) {
    if (value.empty()) {
        return;
    }
    // Redacted wording marks the contact hidden instead of being stored as its name or email.
    if (IsRedactedWording(value)) {
        contact.redacted = true;
        if (contact.reach.empty()) {
            contact.reach = std::string(ReachInside(value));
        }
        return;
    }
    // A value with no part, as on a section header or in its block, is taken as the name. Parts
    // other than name, organization, email and URL are not stored.
    if (!part || *part == WhoisField::PartName) {
        SetText(contact.name, value);
    } else if (*part == WhoisField::PartOrganization) {
        SetText(contact.organization, value);
    } else if (*part == WhoisField::PartEmail) {
        SetText(contact.email, value);
        if (contact.reach.empty()) {
            contact.reach = std::string(ReachInside(value));
        }
    } else if (*part == WhoisField::PartUrl && contact.reach.empty()) {
        contact.reach = std::string(value);
    }
}

// Any field other than the admin, tech and billing sections, RegistrantSection included, maps to
// the registrant.
std::string_view RoleOfSection(WhoisField field) {
    switch (field) {
        case WhoisField::AdminSection:
            return "administrative";
        case WhoisField::TechSection:
            return "technical";
        case WhoisField::BillingSection:
            return "billing";
        default:
            return "registrant";
    }
}

// "Registrant Name", "Admin Email", "Technical Contact Organization": a role and a part.
bool ContactLabel(Reading& reading, std::string_view label, std::string_view value) {
    // Longer prefixes come before shorter ones of the same role. So "registrant contact name" is
    // split at "registrant contact ", and its remainder is "name", not "contact name".
    constexpr std::pair<std::string_view, std::string_view> kRoles[] = {
        {"registrant contact ", "registrant"},
        {"registrant ", "registrant"},
        {"administrative contact ", "administrative"},
        {"admin contact ", "administrative"},
        {"admin ", "administrative"},
        {"technical contact ", "technical"},
        {"tech contact ", "technical"},
        {"tech ", "technical"},
        {"billing contact ", "billing"},
        {"billing ", "billing"},
    };
    for (const auto& [prefix, role] : kRoles) {
        if (!label.starts_with(prefix)) {
            continue;
        }
        const std::optional<WhoisField> part = WhoisFieldOfLabel(label.substr(prefix.size()));
        if (!part || *part < WhoisField::PartName || *part > WhoisField::PartPhone) {
            // "Registry Registrant ID: REDACTED FOR PRIVACY" and the like still say it is hidden.
            if (IsRedactedWording(value)) {
                ContactPart(OpenContact(reading, role), part, value);
            }
            // A label with a role prefix counts as handled even when its value is dropped, so
            // ReadLine opens no Other block for it.
            return true;
        }
        ContactPart(OpenContact(reading, role), part, value);
        return true;
    }
    return false;
}

void ApplyDnssec(Reading& reading, std::string_view value) {
    const std::string folded = FoldedWords(value);
    DnssecState state = DnssecState::Unknown;
    // Tested before "signed", which "unsigned" contains, so "unsigned delegation" is Unsigned.
    if (folded.find("unsigned") != std::string::npos || folded == "no" || folded == "n" ||
        folded == "inactive" || folded == "false") {
        state = DnssecState::Unsigned;
    } else if (folded.find("signed") != std::string::npos || folded == "yes" || folded == "y" ||
               folded == "active" || folded == "true") {
        state = DnssecState::Signed;
    }
    // Only the first decisive value is kept. Words that match neither list leave the state as it
    // was.
    if (state != DnssecState::Unknown && reading.record.dnssec == DnssecState::Unknown) {
        reading.record.dnssec = state;
    }
}

// A line with no label inside an open block.
void BlockLine(Reading& reading, std::string_view text) {
    DomainRecord& record = reading.record;
    // Lines go to the block opened last. The contact block writes to the last contact, which
    // FieldLine moves to the back when its header opens the block.
    switch (reading.block) {
        case Block::Name:
            // Only the first word counts, and only while no name is set and that word looks like a
            // host name.
            if (record.name.empty() && IsHostName(Words(text).front())) {
                record.name = std::string(Words(text).front());
            }
            break;
        case Block::Registrar:
            SetText(record.registrar.name, text);
            break;
        case Block::Status:
            AddStatuses(reading, text);
            break;
        case Block::NameServers:
            AddNameServer(reading, text);
            break;
        case Block::Contact:
            if (!record.contacts.empty()) {
                ContactPart(record.contacts.back(), std::nullopt, text);
            }
            break;
        case Block::None:
        case Block::Other:
            return;
    }
    // Marks the block as filled so that the next blank line closes it. None and Other return above
    // without being marked.
    reading.blockHasLines = true;
}

// A "Name:", "Email:", "URL:" line belongs to the block it is in.
void PartLine(Reading& reading, WhoisField part, std::string_view value) {
    DomainRecord& record = reading.record;
    if (reading.block == Block::Registrar) {
        // The first non-empty Organization replaces whatever name was set, even one from an
        // earlier Name line. After that, Name lines cannot replace it, since SetText keeps the
        // first value.
        if (part == WhoisField::PartOrganization && !value.empty() &&
            !reading.registrarFromOrganization) {
            record.registrar.name = std::string(value);
            reading.registrarFromOrganization = true;
        } else if (part == WhoisField::PartName) {
            SetText(record.registrar.name, value);
        } else if (part == WhoisField::PartUrl) {
            SetText(record.registrar.url, value);
        }
    } else if (reading.block == Block::Contact && !record.contacts.empty()) {
        ContactPart(record.contacts.back(), part, value);
    } else if (reading.block == Block::Name && part == WhoisField::PartName) {
        SetText(record.name, value);
    }
    // Set even when the open block ignores the part, so a blank line afterwards still closes the
    // block.
    reading.blockHasLines = true;
}

// Every new block starts unfilled, so a blank line right after its header does not close it.
void OpenBlock(Reading& reading, Block block) {
    reading.block = block;
    reading.blockHasLines = false;
}

void FieldLine(Reading& reading, WhoisField field, std::string_view value) {
    DomainRecord& record = reading.record;
    using enum WhoisField;
    // A section header with no value opens a contact block for that role. A value on the header
    // line is taken as the contact's name.
    if (field >= RegistrantSection && field <= BillingSection) {
        RecordContact& contact = OpenContact(reading, RoleOfSection(field));
        if (value.empty()) {
            OpenBlock(reading, Block::Contact);
            // The block's lines go to this contact: it moves to the back.
            RecordContact moved = contact;
            // The copy is taken before erasing, because erase_if removes the entry that contact
            // refers to.
            std::erase_if(record.contacts,
                          [&](const RecordContact& c) { return c.role == moved.role; });
            record.contacts.push_back(std::move(moved));
        } else {
            ContactPart(contact, std::nullopt, value);
        }
        return;
    }
    if (field >= PartName && field <= PartPhone) {
        PartLine(reading, field, value);
        return;
    }
    // A contact's "State:" is its province, not the domain's status.
    if (field == Status && reading.block == Block::Contact) {
        return;
    }
    // Only these four labels open a block when empty. Other empty fields fall to the switch below,
    // where an empty date becomes NotPublished and empty text stores nothing.
    if (value.empty()) {
        switch (field) {
            case DomainName:
                OpenBlock(reading, Block::Name);
                return;
            case Registrar:
                OpenBlock(reading, Block::Registrar);
                return;
            case Status:
                OpenBlock(reading, Block::Status);
                return;
            case NameServer:
                OpenBlock(reading, Block::NameServers);
                return;
            default:
                break;
        }
    }
    switch (field) {
        case DomainName:
            // A DomainName value that is not host-like, such as a sentence, is ignored.
            if (IsHostName(value)) {
                SetText(record.name, value);
            }
            break;
        case RegistryId:
            SetText(record.registryId, value);
            break;
        case Registrar:
            SetText(record.registrar.name, value);
            break;
        case RegistrarIanaId:
            SetText(record.registrar.ianaId, value);
            break;
        case RegistrarUrl:
            SetText(record.registrar.url, value);
            break;
        case RegistrarAbuseEmail:
            SetText(record.registrar.abuseEmail, value);
            break;
        case RegistrarAbusePhone:
            SetText(record.registrar.abusePhone, value);
            break;
        case Created:
            SetDate(reading, record.created, value);
            break;
        case Updated:
            SetDate(reading, record.updated, value);
            break;
        case RegistryExpiry:
            SetDate(reading, record.registryExpiry, value);
            break;
        case RegistrarExpiry:
            SetDate(reading, record.registrarExpiry, value);
            break;
        case Status:
            AddStatuses(reading, value);
            break;
        case NameServer:
            AddNameServer(reading, value);
            break;
        case Dnssec:
            ApplyDnssec(reading, value);
            break;
        default:
            break;
    }
}

// A prefix test on the folded start, so words after the phrase, such as the queried name, do not
// matter.
bool SaysNotFound(std::string_view folded) {
    for (const std::string_view start : kNotFoundStarts) {
        if (folded.starts_with(start)) {
            return true;
        }
    }
    return false;
}

// Some registries name their order of day and month in the answer itself.
void NoteDayOrder(Reading& reading, std::string_view folded) {
    if (folded.find('/') == std::string_view::npos) {
        return;
    }
    // The last mention wins, and it applies only to dates read after it.
    if (folded.find("dd/mm/yyyy") != std::string::npos) {
        reading.order = DayOrder::DayFirst;
    } else if (folded.find("mm/dd/yyyy") != std::string::npos) {
        reading.order = DayOrder::MonthFirst;
    }
}

void ReadLine(Reading& reading, std::string_view line) {
    const WhoisLine split = SplitWhoisLine(line);
    // A blank line ends a block that has had lines. A blank right after a header is skipped, and
    // the block stays open.
    if (split.text.empty()) {
        if (reading.blockHasLines) {
            OpenBlock(reading, Block::None);
        }
        return;
    }
    // Every phrase and header the line is compared with is short: only its start is folded, so
    // that a long line costs its length once, not once per comparison.
    const std::string folded = FoldedWords(split.text.substr(0, kFoldedStart));
    // Runs before the comment test, so a day-order note or a not-found phrase inside a comment
    // line still counts.
    NoteDayOrder(reading, folded);
    if (SaysNotFound(folded)) {
        reading.notFound = true;
        return;
    }
    if (split.comment) {
        return;
    }
    // A known label becomes a field. An unknown label under Name Servers is taken as a server. An
    // unknown label with no value opens an Other block, unless it names a contact role.
    if (split.labelled) {
        if (const std::optional<WhoisField> field = WhoisFieldOfLabel(split.label)) {
            FieldLine(reading, *field, split.value);
        } else if (reading.block == Block::NameServers && !split.value.empty()) {
            // "DNS: ns1.example.net" under "Name Servers:".
            AddNameServer(reading, split.value);
        } else if (!ContactLabel(reading, split.label, split.value) && split.value.empty()) {
            OpenBlock(reading, Block::Other);
        }
        return;
    }
    // An unlabelled line that as a whole names the registrar, the name servers or a contact
    // section opens that block, just as its labelled form with no value would.
    if (const std::optional<WhoisField> header = WhoisFieldOfLabel(folded);
        header &&
        (*header == WhoisField::Registrar || *header == WhoisField::NameServer ||
         (*header >= WhoisField::RegistrantSection && *header <= WhoisField::BillingSection))) {
        FieldLine(reading, *header, {});
        return;
    }
    if (const std::optional<WhoisPhrase> phrase = WhoisFieldOfPhrase(folded)) {
        // The phrase's words are skipped in the line as written, so the value keeps its case.
        const std::size_t wordsToSkip = static_cast<std::size_t>(std::count(
            folded.begin(), folded.begin() + static_cast<std::ptrdiff_t>(phrase->length), ' '));
        const std::vector<std::string_view> words = Words(split.text);
        // A phrase with nothing after it adds no field.
        if (words.size() > wordsToSkip) {
            const std::string_view value = split.text.substr(
                static_cast<std::size_t>(words[wordsToSkip].data() - split.text.data()));
            FieldLine(reading, phrase->field, value);
        }
        return;
    }
    // Anything else is a line of the open block, or is dropped when no block is open.
    BlockLine(reading, split.text);
}

// Contacts, the domain name and the registrar's other details do not count, and a date counts only
// if it parsed.
bool HasFacts(const DomainRecord& record) {
    return !record.registryId.empty() || !record.registrar.name.empty() ||
           !record.statuses.empty() || !record.nameServers.empty() || record.registryExpiry.utc ||
           record.created.utc || record.updated.utc;
}

}  // namespace

DomainRecord ReadWhoisDomain(std::string_view answer) {
    const std::string text = WhoisTextAsUtf8(answer);
    Reading reading;
    std::size_t at = 0;
    // Split on '\n' only. A last line without a newline is still read, and a trailing newline adds
    // no empty line.
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        ReadLine(reading, std::string_view(text).substr(at, end - at));
        at = end + 1;
    }
    DomainRecord& record = reading.record;
    // Drops contacts opened by a header or a role label that never got a name, organization,
    // email, reach or redaction mark.
    std::erase_if(record.contacts, [](const RecordContact& contact) {
        return contact.name.empty() && contact.organization.empty() && contact.email.empty() &&
               !contact.redacted && contact.reach.empty();
    });
    // A not-found phrase is overridden by evidence of registration: name servers, or a parsed
    // expiry or creation date. When neither branch applies, the verdict is left as DomainRecord's
    // default.
    if (reading.notFound && record.nameServers.empty() && !record.registryExpiry.utc &&
        !record.created.utc) {
        record.verdict = RecordVerdict::NotRegistered;
    } else if (HasFacts(record)) {
        record.verdict = RecordVerdict::Registered;
    }
    return record;
}

}  // namespace quenbrook
