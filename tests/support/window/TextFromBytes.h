#pragma once

#include <QString>

#include <string_view>

namespace quenbrook::test {

// One character per byte; CR LF, lone CR and lone LF each become one line break: the text an
// area holds for `bytes` when it is put in whole by setPlainText, which the bench times the
// area's own fill against and the tests read back.
QString TextFromBytes(std::string_view bytes);

}  // namespace quenbrook::test
