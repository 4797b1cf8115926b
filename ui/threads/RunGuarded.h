#pragma once

#include <functional>

namespace quenbrook::ui {

// Runs `work`, if any, and logs what it throws as "<what> failed". Nothing may be thrown across
// a thread's edge or into Qt's event loop; the lookup catches its own failures, so reaching the
// log is a fault worth a line there, not the end of the program.
void RunGuarded(const std::function<void()>& work, const char* what);

}  // namespace quenbrook::ui
