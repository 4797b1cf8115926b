#pragma once

#include <string>

namespace quenbrook {

// Which way of asking a lookup takes: the server the user chose from the list, or the registry
// that the bootstrap file names for the domain's TLD.
enum class LookupWay {
    ChosenServer,
    Registry,
};

// What the user asked, as the window read it. Each way takes what it needs: the chosen-server
// way the server list's entry, both the typed domain in the form that way expects.
struct LookupRequest {
    LookupWay way = LookupWay::ChosenServer;
    std::string entryText;
    std::string typedText;
};

}  // namespace quenbrook
