#pragma once

namespace quenbrook::bench {

class Report;

// The longest gap between 1 ms ticks on the window's thread while a lookup waits for a
// connection that is never accepted, while it receives a 64 MiB answer, and while a hint
// shows; each against the same window left idle for as long.
void RunResponsiveness(Report& report);

}  // namespace quenbrook::bench
