/*
 * Reads an answer about an address range or AS number, line by line, into a NumberRecord. Each
 * line is split by SplitWhoisLine and its label mapped through WhoisFieldOfLabel. Single-valued
 * facts keep their first occurrence, while prefixes build up without repeats. Comment lines also
 * feed the not-found check and the abuse-contact remark. The verdict is decided only after the
 * last line.
 */
#include "record/WhoisNumberReader.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_set>

#include "record/WhoisLabels.h"
#include "record/WhoisLine.h"
#include "record/WhoisText.h"

namespace quenbrook {

namespace {

constexpr std::string_view kNotFoundWords[] = {"no entries found", "no match found",
                                               "no data found", "not found"};

// Lines of 200 bytes or more are never tested for not-found wording, and only their first 200
// bytes are folded, which bounds the work per line.
constexpr std::size_t kSentence = 200;

// The first value wins: a second object's netname in the same answer does not overwrite the first.
void SetOnce(std::string& field, std::string_view value) {
    if (field.empty()) {
        field = std::string(value);
    }
}

// "192.0.2.0/24, 198.51.100.0/24" is two.
void AddCidrs(NumberRecord& record, std::unordered_set<std::string>& listed,
              std::string_view value) {
    ForEachListed(value, [&](std::string_view one) {
        if (listed.emplace(one).second) {
            record.cidrs.emplace_back(one);
        }
    });
}

}  // namespace

NumberRecord ReadWhoisNumber(std::string_view answer) {
    // Bytes that are not UTF-8 are read as Latin-1. Every view below points into this one string.
    const std::string text = WhoisTextAsUtf8(answer);
    NumberRecord record;
    // The prefixes already listed, so that a long list costs its length.
    std::unordered_set<std::string> listed;
    bool notFound = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            end = text.size();
        }
        const WhoisLine line = SplitWhoisLine(std::string_view(text).substr(at, end - at));
        at = end + 1;
        // The registries' sentences are short: a long line is some object's text.
        const std::string folded = FoldedWords(line.text.substr(0, kSentence));
        for (const std::string_view words : kNotFoundWords) {
            // Any short line containing one of these phrases, anywhere in the answer, sets
            // notFound. It decides the verdict only when no range or prefix was read.
            if (line.text.size() < kSentence && folded.find(words) != std::string::npos) {
                notFound = true;
            }
        }
        // "% Abuse contact for '192.0.2.0 - 192.0.2.255' is 'abuse@example.net'"
        if (line.comment && folded.starts_with("abuse contact for")) {
            SetOnce(record.abuseEmail, ReachInside(line.text));
        }
        if (!line.labelled || line.value.empty()) {
            continue;
        }
        const std::optional<WhoisField> field = WhoisFieldOfLabel(line.label);
        if (!field) {
            continue;
        }
        switch (*field) {
            case WhoisField::NumberRange:
                SetOnce(record.range, line.value);
                break;
            case WhoisField::NumberCidr:
                AddCidrs(record, listed, line.value);
                break;
            case WhoisField::NumberName:
                SetOnce(record.name, line.value);
                break;
            case WhoisField::NumberHolder:
                SetOnce(record.holder, line.value);
                break;
            case WhoisField::NumberCountry:
                SetOnce(record.country, line.value);
                break;
            case WhoisField::NumberAbuseEmail:
                SetOnce(record.abuseEmail, line.value);
                break;
            default:
                break;
        }
    }
    // A range or prefix proves a registration even if a not-found phrase also appeared. With
    // neither and no such phrase, the verdict keeps NumberRecord's default.
    if (!record.range.empty() || !record.cidrs.empty()) {
        record.verdict = RecordVerdict::Registered;
    } else if (notFound) {
        record.verdict = RecordVerdict::NotRegistered;
    }
    return record;
}

}  // namespace quenbrook
