#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FakeInMemoryStorage.h"
#include "FuzzCheck.h"
#include "result/ResultText.h"

namespace {

using quenbrook::NormaliseLineBreaks;

// The rule written the slow, obvious way, byte by byte.
std::string ReferenceNormalised(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

bool HasLoneBreak(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool crAlone = text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n');
        const bool lfAlone = text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
        if (crAlone || lfAlone) {
            return true;
        }
    }
    return false;
}

void CheckNormalised(std::string_view piece) {
    const std::string normalised = NormaliseLineBreaks(piece);
    FUZZ_CHECK(normalised == ReferenceNormalised(piece));
    FUZZ_CHECK(!HasLoneBreak(normalised));
    FUZZ_CHECK(NormaliseLineBreaks(normalised) == normalised);
}

// One operation on the result text and what the rules say it must leave.
struct Checked {
    quenbrook::test::FakeInMemoryStorage storage;
    int changes = 0;
    quenbrook::ResultText text{storage, [this] { ++changes; }};

    void Replace(std::string_view piece) {
        const std::string before = text.Text();
        const std::string normalised = NormaliseLineBreaks(piece);
        const int changesBefore = changes;
        text.Replace(piece);
        if (normalised == before) {
            FUZZ_CHECK(text.Text() == before);
            FUZZ_CHECK(changes == changesBefore);
        } else {
            FUZZ_CHECK(text.Text() == normalised.substr(0, normalised.find('\0')));
            FUZZ_CHECK(text.Text().find('\0') == std::string::npos);
            FUZZ_CHECK(changes == changesBefore + 1);
        }
        FUZZ_CHECK(!HasLoneBreak(text.Text()));

        // The same answer again changes nothing, unless it holds a NUL: then the comparison
        // with the cut text always differs and counts as a change.
        const std::string once = text.Text();
        const int changesOnce = changes;
        text.Replace(piece);
        FUZZ_CHECK(text.Text() == once);
        const bool holdsNul = normalised.find('\0') != std::string::npos;
        FUZZ_CHECK(changes == changesOnce + (holdsNul ? 1 : 0));
    }

    // The callers' lines (footer, failure lines) never hold a break or a NUL, so the fuzzer's
    // lines don't either.
    void AppendLine(std::string_view piece) {
        std::string line;
        for (const char c : piece) {
            if (c != '\r' && c != '\n' && c != '\0') {
                line += c;
            }
        }
        const std::string before = text.Text();
        const int changesBefore = changes;
        text.AppendLine(line);
        const bool atLineStart = before.empty() || before.ends_with("\r\n");
        FUZZ_CHECK(text.Text() == (atLineStart ? before + line + "\r\n" : before + "\r\n" + line));
        FUZZ_CHECK(changes == changesBefore + 1);
        FUZZ_CHECK(!HasLoneBreak(text.Text()));
    }

    void Clear() {
        const int changesBefore = changes;
        text.Clear();
        FUZZ_CHECK(text.Text().empty());
        FUZZ_CHECK(changes == changesBefore);
    }
};

}  // namespace

// The input is a run of operations: one byte chooses replace, append line or clear, the next
// gives the length of the piece that follows (the rest of the input where it says more).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    CheckNormalised(input);
    Checked checked;
    std::size_t at = 0;
    while (at + 2 <= input.size()) {
        const auto op = static_cast<unsigned char>(input[at]) % 3;
        const std::size_t length = static_cast<unsigned char>(input[at + 1]);
        const std::string_view piece = input.substr(at + 2, length);
        at += 2 + piece.size();
        CheckNormalised(piece);
        if (op == 0) {
            checked.Replace(piece);
        } else if (op == 1) {
            checked.AppendLine(piece);
        } else {
            checked.Clear();
        }
    }
    return 0;
}
