#pragma once

namespace quenbrook::ui {

// Qt's file dialog reads its history, last folder and column widths from the user's settings
// when it opens and writes them back when it goes. Every run starts the same way, so the
// user's settings are sent where no file can ever be: nothing is read, nothing is written.
// Called before any window is built, by the program's start and by every other program that
// opens its windows.
void KeepNoStateBetweenRuns();

}  // namespace quenbrook::ui
