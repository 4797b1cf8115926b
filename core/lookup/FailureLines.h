#pragma once

namespace quenbrook {

// What a lookup that could not reach its server leaves in the result text, and what a second
// lookup leaves while the first one still waits.
inline constexpr const char* kLookupFailureLine1 = "Could not connect to the Internet.";
inline constexpr const char* kLookupFailureLine2 =
    "Please make sure that you are connected to the internet and try again";
// What a client says of a lookup that a stop ended before it had anything to show.
inline constexpr const char* kLookupStopped = "The lookup was stopped.";

}  // namespace quenbrook
