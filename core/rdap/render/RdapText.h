#pragma once

#include <cstddef>
#include <string>

#include "lookup/StopFlag.h"
#include "rdap/RdapAnswer.h"

namespace quenbrook {

// The most text one record renders to; a record past it ends in kRdapTextCutLine. The client
// takes a body of at most 4 MiB, which an honest answer renders to less than its own size (the
// JSON's names and quotes go), and a real answer is a few KiB: a limit of the body's size cuts
// none of them, while a hostile record that renders to a multiple of its body still goes into
// the window and a saved file at once, and a hostile registry cannot push the registrar's
// record out of the text.
inline constexpr std::size_t kRdapRecordTextLimit = std::size_t{4} * 1024 * 1024;

// The answer as the result area shows it, in the shape WHOIS readers know: the URL asked, the
// domain, registrar, dates, statuses as EPP words, name servers, DNSSEC, contacts by role,
// redactions, then notices and remarks, indented; then the registrar's record in the same
// shape, or one line saying why there is none. Single-byte text (see ToSingleByte) with CR LF
// breaks, never a NUL, every line empty, indented, or one of RdapTextLabels() and a value;
// any JSON at all may be given. Work and text in proportion to the size of the bodies the
// documents were parsed from.
// A raised stop ends it within milliseconds with RdapError of the kind Stopped.
std::string RdapResultText(const RdapAnswer& answer, const StopFlag* stop = nullptr);

}  // namespace quenbrook
