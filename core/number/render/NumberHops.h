#pragma once

#include <string_view>

namespace quenbrook {

// How a number answer was reached beyond the URL asked, for the lines under "RDAP URL": where
// its redirects led (empty, or the URL asked, without any), and whether any of the way was
// plain http, which anyone on it could read or change.
struct NumberHops {
    std::string_view answeredUrl;
    bool plainHttp = false;
};

}  // namespace quenbrook
