#include "Startup.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QString>

#include <utility>

#include "desktop/NoStoredState.h"
#include "look/Fonts.h"

namespace quenbrook::ui {

QIcon WindowIcon() {
    // Every size the resources hold, so that no desktop scales the 16-pixel one up.
    const QDir folder(QStringLiteral(":/pictures/window-icon"));
    QIcon icon;
    for (const QString& file : folder.entryList(QDir::Files)) {
        icon.addFile(folder.filePath(file));
    }
    return icon;
}

Startup::ApplicationSetUp::ApplicationSetUp() {
    KeepNoStateBetweenRuns();
    QApplication::setApplicationName(QStringLiteral("quenbrook"));
    // Ties the windows to the desktop entry, for the icon and name a Wayland desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quenbrook.Quenbrook"));
    QApplication::setWindowIcon(WindowIcon());
    LoadFonts();
}

Startup::Startup(LookupSettings settings) : form1_(form2_, std::move(settings)) {}

}  // namespace quenbrook::ui
