/*
 * Renders an autnum answer. It checks the class, requires a first number, then passes its
 * ASNumber, ASName and Handle lines to NumberObjectText, which adds the shared lines and the size
 * cut.
 */
#include "number/render/AutnumText.h"

#include "number/NumberAnswerError.h"
#include "number/render/NumberLabels.h"
#include "number/render/NumberObjectText.h"
#include "rdap/render/RdapObjectText.h"

namespace quenbrook {

using namespace rdaptext;

std::string AutnumText(const nlohmann::json& answer, std::string_view url, const StopFlag* stop,
                       const NumberHops& hops) {
    CheckNumberClass(answer, "autnum", "an AS number");
    const std::string first = Text(answer, "startAutnum");
    if (first.empty()) {
        throw NumberAnswerError(NumberAnswerFailure::NoStartAutnum,
                                "The server's AS number object gives no AS number.");
    }
    const std::string last = Text(answer, "endAutnum");
    return NumberObjectText(answer, url, hops, stop, [&](RdapTextLines& lines) {
        // An end that is missing or equal to the start shows the start alone, so a single-number
        // range reads as one number.
        lines.Add(kAsNumberLabel, last.empty() || last == first ? first : first + " - " + last);
        lines.Add(kAsNameLabel, Text(answer, "name"));
        lines.Add(kHandleLabel, Text(answer, "handle"));
    });
}

}  // namespace quenbrook
