#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace quenbrook::ui {

// One character per byte; CR LF, lone CR and lone LF each become one line break.
QString TextFromBytes(std::string_view bytes);
// Line breaks of either kind the area holds become CR LF; a character with no byte of its own
// (typed or pasted beyond Latin-1) becomes '?'.
std::string BytesFromText(const QString& text);

}  // namespace quenbrook::ui
