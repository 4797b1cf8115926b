#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "ParsedRdapRecord.h"
#include "RdapTextRule.h"
#include "number/RdapNumberReader.h"
#include "rdap/RdapDomainReader.h"
#include "rdap/render/RdapText.h"

// The input is the registry's body, then, after the first NUL, the registrar's: any bytes at
// all, parsed as the client parses them, then rendered as a hostile server may shape them
// past the client's checks, and read into the record whatever the body holds.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    quenbrook::RdapAnswer answer;
    answer.name = "fuzz.test";
    answer.registry = quenbrook::test::ParsedRdapRecord("https://registry.test/domain/fuzz.test",
                                                        input.substr(0, split));
    if (split != std::string_view::npos) {
        answer.registrarUrl = "https://registrar.test/domain/fuzz.test";
        answer.registrar =
            quenbrook::test::ParsedRdapRecord(answer.registrarUrl, input.substr(split + 1));
    }
    const std::string text = quenbrook::RdapResultText(answer);
    FUZZ_CHECK(quenbrook::test::RdapTextRuleBreak(text).empty());
    FUZZ_CHECK(text.size() <=
               quenbrook::test::kRdapTextGrowth * size + quenbrook::test::kRdapTextFixedPart);
    FUZZ_CHECK(text.starts_with("RDAP URL: https://registry.test/domain/fuzz.test\r\n"));
    FUZZ_CHECK(quenbrook::RdapResultText(answer) == text);
    const quenbrook::DomainRecord record = quenbrook::ReadRdapDomain(answer);
    FUZZ_CHECK(record.verdict == quenbrook::RecordVerdict::Registered);
    // The parser reads a byte that is not UTF-8 as U+FFFD, three bytes for one.
    FUZZ_CHECK(record.name.size() + record.unicodeName.size() <= 3 * size);
    const quenbrook::NumberRecord number = quenbrook::ReadRdapNumber(answer.registry.document);
    FUZZ_CHECK(number.verdict == quenbrook::RecordVerdict::Registered);
    FUZZ_CHECK(number.name.size() <= 3 * size);
    return 0;
}
