#pragma once

namespace quenbrook::bench {

class Report;

// Answers of 1 MiB and 16 MiB, LF-only and CR LF, put into Memo1 through the core's replace,
// against QPlainTextEdit::setPlainText of the same text already normalised; then reading
// 16 MiB back as a save does, against Qt's raw text of the document.
void RunResultText(Report& report);

}  // namespace quenbrook::bench
