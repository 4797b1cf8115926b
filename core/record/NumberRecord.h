#pragma once

#include <string>
#include <vector>

#include "record/RecordVerdict.h"

namespace quenbrook {

// The facts of an address or AS number answer: the block (or AS) and who holds it.
struct NumberRecord {
    RecordSource source = RecordSource::Whois;
    std::string server;
    RecordVerdict verdict = RecordVerdict::CannotTell;
    // "192.0.2.0 - 192.0.2.255", or the AS number or range.
    std::string range;
    std::vector<std::string> cidrs;
    std::string name;
    std::string holder;
    std::string country;
    std::string abuseEmail;
};

}  // namespace quenbrook
