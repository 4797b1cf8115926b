#pragma once

#include <string>
#include <vector>

namespace quenbrook::bench {

class Report;

// Each scenario adds its rows to the report and throws when it cannot run at all.

// QueryWhois against the bare POSIX exchange, on a 2 KiB answer (latency) and a 64 MiB one
// (throughput, and the peak memory of each side measured in a process of its own).
void RunExchangeLatency(Report& report);
void RunExchangeThroughput(Report& report);

// The child process of the memory measurement: "ours|ref PORT SIZE". Prints extra_bytes=N.
int RunExchangeMemoryChild(const std::vector<std::string>& arguments);

// Answers of 1 MiB and 16 MiB, LF-only and CR LF, put into Memo1 through the core's replace, a
// slice per turn of the event loop up to the change event, against one
// QPlainTextEdit::setPlainText of the same text already normalised; then reading
// 16 MiB back as a save does, against Qt's raw text of the document.
void RunResultText(Report& report);

// From the click on "Domain Whois" to the change event with a 2 KiB answer in Memo1, against
// the bare exchange of the same answer.
void RunClickToAnswer(Report& report);

// The longest gap between 1 ms ticks on the window's thread while a lookup waits for a
// connection that is never accepted, while it receives a 64 MiB answer and puts it into Memo1
// (there also the window thread's own processor time in a gap, and the fill's time against one
// setPlainText), and while a hint shows; each against the same window left idle for as long.
// Then, in a process of its own each, the answers hardest to show at their caps (64 MiB of line
// feeds or of carriage returns, a 4 MiB and a 64 MiB line without a blank, a mixture): the
// longest gap, the window thread's work in one, and the peak resident memory.
void RunResponsiveness(Report& report);

// The child process: one of those shapes, "64m_lf" ... Prints gap_ms, work_ms and extra_bytes.
int RunShowChild(const std::vector<std::string>& arguments);

// One RDAP lookup (registry and registrar hop, 2 KiB each, over loopback HTTPS) against two bare
// libcurl GETs and JSON parses; then the result text of a 1 MiB answer, beside a bare parse.
void RunRdap(Report& report);

// An address lookup through the registry way with one redirect, against two bare libcurl GETs
// and a JSON parse.
void RunNumber(Report& report);
// The registry button's press for a name RDAP cannot serve: IANA's referral and the registry's
// WHOIS answer against two bare exchanges; and for one the extra RDAP table sends to its
// server, against one bare libcurl GET and parse.
void RunRoute(Report& report);

// Start-up in fresh processes: building and showing the windows as the program's start does,
// to the first painted frame, against a bare QWidget with one label; and the idle resident
// memory of both.
void RunStartup(Report& report);

// The child process: "tool" or "bare". Prints windows_ms, painted_ns and idle_rss_kib.
int RunStartupChild(const std::vector<std::string>& arguments);

}  // namespace quenbrook::bench
