#pragma once

namespace quenbrook::ui {

// What the application object needs before any window is built: its name, icon and desktop
// entry, the windows' fonts, and no state kept between runs. Call once, right after the
// application object exists.
void PrepareApplication();

}  // namespace quenbrook::ui
