#include "Startup.h"

#include <QApplication>
#include <QIcon>
#include <QString>

#include <utility>

#include "Fonts.h"
#include "NoStoredState.h"

namespace quenbrook::ui {

Startup::ApplicationSetUp::ApplicationSetUp() {
    KeepNoStateBetweenRuns();
    QApplication::setApplicationName(QStringLiteral("quenbrook"));
    // Ties the windows to the desktop entry, for the icon and name a Wayland desktop shows.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quenbrook.Quenbrook"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/app-icon.png")));
    LoadFonts();
}

Startup::Startup(WhoisSettings settings, RdapSettings rdapSettings)
    : form1_(form2_, settings, std::move(rdapSettings)) {}

}  // namespace quenbrook::ui
