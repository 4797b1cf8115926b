#pragma once

#include <string>
#include <string_view>

namespace quenbrook {

// What whois.iana.org's answer for a TLD says about where its registration data is. The values
// are the server's words, blanks around them trimmed and nothing else checked: a host is
// validated before it is asked (ReferralHost), and the address is converted before it is shown.
struct IanaRecord {
    // False when no line of the answer has the record's `domain:` key: whatever answered is
    // not IANA's record of a TLD, so it says nothing about the TLD either.
    bool isRecord = false;
    // The first `refer:` line, else the first `whois:` line; empty when neither names one.
    std::string whoisServer;
    // From `remarks: Registration information: <address>`, the registry's web address.
    std::string registrationUrl;
};

// One pass over the lines (LF, CR LF or lone CR end them); keys compare without regard to ASCII
// case. Costs in proportion to the answer's size, however long its lines or whatever bytes
// they hold.
IanaRecord ParseIanaRecord(std::string_view answer);

}  // namespace quenbrook
