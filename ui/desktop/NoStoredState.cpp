/*
 * Points both user-scope settings formats at /dev/null, so that no settings file is read or
 * written.
 */
#include "desktop/NoStoredState.h"

#include <QSettings>
#include <QString>

namespace quenbrook::ui {

void KeepNoStateBetweenRuns() {
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
    }
}

}  // namespace quenbrook::ui
