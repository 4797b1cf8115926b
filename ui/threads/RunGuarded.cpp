/*
 * Runs a task and logs any exception under the caller's label; a std::exception also gives its
 * message.
 */
#include "threads/RunGuarded.h"

#include <QtDebug>

#include <exception>

namespace quenbrook::ui {

void RunGuarded(const std::function<void()>& work, const char* what) {
    // An empty function is skipped.
    if (!work) {
        return;
    }
    try {
        work();
    } catch (const std::exception& error) {
        qCritical("%s failed: %s", what, error.what());
    } catch (...) {
        qCritical("%s failed", what);
    }
}

}  // namespace quenbrook::ui
