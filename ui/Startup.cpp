#include "Startup.h"

#include <QApplication>
#include <QIcon>
#include <QSettings>
#include <QString>

#include <utility>

#include "Fonts.h"

namespace quenbrook::ui {

namespace {

// Qt's file dialog reads its history, last folder and column widths from the user's settings
// when it opens and writes them back when it goes. Every run starts the same way, so the
// user's settings are sent where no file can ever be: nothing is read, nothing is written.
void KeepNoStateBetweenRuns() {
    const QString nowhere = QStringLiteral("/dev/null");
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, nowhere);
    }
}

}  // namespace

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
