#pragma once

namespace quenbrook::ui {

// The face for Tahoma and MS Sans Serif where Tahoma is missing. Captions are laid out for
// Tahoma's widths; this face's characters are no wider, down to the "?" of the status guide,
// which has just its Tahoma width.
inline constexpr const char* kFallbackFamily = "Liberation Sans Narrow";

// Makes the window's faces available: Tahoma from Wine's fonts where the system lacks it, and
// MS Sans Serif (and Tahoma, if still missing) mapped to Tahoma or the fallback. Call once
// after the application object exists and before any window is built.
void LoadFonts();

}  // namespace quenbrook::ui
