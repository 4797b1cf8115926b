#pragma once

#include <QString>

#include <string>

namespace quenbrook::ui {

// Line breaks of either kind the area holds become CR LF; a character with no byte of its own
// (typed or pasted beyond Latin-1) becomes '?'.
std::string BytesFromText(const QString& text);

}  // namespace quenbrook::ui
