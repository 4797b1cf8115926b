#pragma once

#include <utility>

#include "lookup/StopFlag.h"

namespace quenbrook::test {

// Whether another call holds a client: `ask` calls it with a raised stop flag, which a client
// refuses at once, before the network, as busy while a call runs and as stopped otherwise.
template <typename Error, typename Ask>
bool FoundBusy(Ask ask, decltype(std::declval<const Error&>().Kind()) busy) {
    StopFlag raised;
    raised.Request();
    try {
        ask(&raised);
    } catch (const Error& error) {
        return error.Kind() == busy;
    }
    return false;
}

}  // namespace quenbrook::test
