/*
 * Reads whois.iana.org's answer for a TLD into an IanaRecord in one pass. Each line is split at
 * its first colon, and keys compare without regard to ASCII case. The first refer: line, the first
 * whois: line and the first registration remark are kept as views and copied into the record at
 * the end, where refer: wins unless it is empty.
 */
#include "referral/IanaRecord.h"

#include <cstddef>
#include <optional>

#include "text/AsciiCase.h"
#include "text/Trim.h"

namespace quenbrook {

namespace {

constexpr std::string_view kRegistrationRemark = "Registration information:";

// A `key: value` line split at its first colon, blanks around both parts trimmed.
struct Field {
    std::string_view key;
    std::string_view value;
};

std::optional<Field> FieldOf(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return std::nullopt;
    }
    return Field{TrimControls(line.substr(0, colon)), TrimControls(line.substr(colon + 1))};
}

}  // namespace

IanaRecord ParseIanaRecord(std::string_view answer) {
    IanaRecord record;
    std::optional<std::string_view> refer;
    std::optional<std::string_view> whois;
    std::optional<std::string_view> registration;
    std::size_t at = 0;
    while (at < answer.size()) {
        // With CR LF, the LF becomes an empty line of its own, which has no colon and is skipped.
        std::size_t end = answer.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            end = answer.size();
        }
        const std::optional<Field> field = FieldOf(answer.substr(at, end - at));
        at = end + 1;
        if (!field) {
            continue;
        }
        const auto is = [&field](std::string_view key) {
            return SameIgnoringAsciiCase(field->key, key);
        };
        // Any domain: line marks the answer as a TLD record, whatever its value.
        if (is("domain")) {
            record.isRecord = true;
        } else if (is("refer") && !refer) {
            refer = field->value;
        } else if (is("whois") && !whois) {
            whois = field->value;
        } else if (is("remarks") && !registration &&
                   StartsWithIgnoringAsciiCase(field->value, kRegistrationRemark)) {
            registration = TrimControls(field->value.substr(kRegistrationRemark.size()));
        }
    }
    // An empty `refer:` names nothing, so `whois:` may still.
    if (refer && !refer->empty()) {
        record.whoisServer = *refer;
    } else if (whois) {
        record.whoisServer = *whois;
    }
    if (registration) {
        record.registrationUrl = *registration;
    }
    return record;
}

}  // namespace quenbrook
