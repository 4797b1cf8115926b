#pragma once

namespace quenbrook::ui {

// Makes the window's faces available: Tahoma from Wine's fonts where the system lacks it, and
// MS Sans Serif (and Tahoma, if still missing) mapped to the nearest face at hand. Call once
// after the application object exists and before any window is built.
void LoadFonts();

}  // namespace quenbrook::ui
