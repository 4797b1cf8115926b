#pragma once

namespace quenbrook::ui {

// The main window's caption and the error box's caption. It is deliberately not Qt's
// application display name: Qt appends that to every other window's caption, and the expiry
// dialog's caption is its own.
inline constexpr const char* kApplicationTitle = "Quenbrook - V 1.0.1";

}  // namespace quenbrook::ui
