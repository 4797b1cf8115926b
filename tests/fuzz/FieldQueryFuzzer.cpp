#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "address/ReservedNumbers.h"
#include "number/FieldQuery.h"
#include "text/Trim.h"

namespace {

// A line for the result area: single-byte, one line, no control character, a full stop last.
bool IsPlainLine(const std::string& line) {
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || (byte >= 0x80 && byte < 0xA0)) {
            return false;
        }
    }
    return line.ends_with('.');
}

}  // namespace

// The input is what a user may type or paste into the field: any bytes at all.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quenbrook::FieldKind;
    const std::string_view field(reinterpret_cast<const char*>(data), size);
    const quenbrook::FieldQuery query = quenbrook::ReadField(field);
    switch (query.kind) {
        case FieldKind::Name:
            FUZZ_CHECK(query.text == quenbrook::TrimControls(field));
            FUZZ_CHECK(query.text.find(':') == std::string::npos);
            FUZZ_CHECK(query.line.empty());
            break;
        case FieldKind::Network: {
            FUZZ_CHECK(!query.network.HasHostBits());
            FUZZ_CHECK(!quenbrook::ReservedIpRange(query.network));
            // The canonical form reads back as the same block.
            const quenbrook::FieldQuery again = quenbrook::ReadField(query.text);
            FUZZ_CHECK(again.kind == FieldKind::Network && again.network == query.network);
            FUZZ_CHECK(again.text == query.text);
            FUZZ_CHECK(query.line.empty());
            break;
        }
        case FieldKind::AsNumber:
            FUZZ_CHECK(query.text == "AS" + std::to_string(query.asNumber));
            FUZZ_CHECK(!quenbrook::ReservedAsNumber(query.asNumber));
            FUZZ_CHECK(quenbrook::ReadField(query.text).asNumber == query.asNumber);
            FUZZ_CHECK(query.line.empty());
            break;
        case FieldKind::Special:
        case FieldKind::Malformed:
            FUZZ_CHECK(IsPlainLine(query.line));
            break;
    }
    return 0;
}
