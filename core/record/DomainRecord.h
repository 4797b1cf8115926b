#pragma once

#include <string>
#include <vector>

#include "record/RecordDate.h"
#include "record/RecordVerdict.h"

namespace quenbrook {

enum class DnssecState { Unknown, Signed, Unsigned };

struct RecordRegistrar {
    std::string name;
    std::string ianaId;
    std::string url;
    std::string abuseEmail;
    std::string abusePhone;
};

struct RecordNameServer {
    std::string host;
    std::vector<std::string> addresses;
};

// A contact, or the fact that the registry hides it; reach is the way the answer gives to write
// to it anyway (an address, a web form, a contact URI).
struct RecordContact {
    std::string role;
    std::string name;
    std::string organization;
    std::string email;
    bool redacted = false;
    std::string reach;
};

// The facts of a domain answer, from WHOIS text or RDAP alike.
struct DomainRecord {
    RecordSource source = RecordSource::Whois;
    // The server that answered, as the caller names it.
    std::string server;
    RecordVerdict verdict = RecordVerdict::CannotTell;
    std::string name;
    // The name in U-labels, where the answer gives it.
    std::string unicodeName;
    std::string registryId;
    RecordRegistrar registrar;
    RecordDate created;
    RecordDate updated;
    RecordDate registryExpiry;
    RecordDate registrarExpiry;
    std::vector<std::string> statuses;
    std::vector<RecordNameServer> nameServers;
    DnssecState dnssec = DnssecState::Unknown;
    std::vector<RecordContact> contacts;
};

}  // namespace quenbrook
