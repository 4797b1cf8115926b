#include "look/Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace quenbrook::ui {

namespace {

// Debian's fonts-wine keeps its faces outside fontconfig's search path.
constexpr const char* kWineFontFolder = "/usr/share/wine/fonts/";
// Only for a system that has neither Tahoma nor the fallback, where captions may then be cut.
constexpr const char* kLastResortFamily = "DejaVu Sans";

bool Known(const QString& family) {
    return QFontDatabase::families().contains(family);
}

}  // namespace

void LoadFonts() {
    const QString tahoma = QStringLiteral("Tahoma");
    if (!Known(tahoma)) {
        for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
            QFontDatabase::addApplicationFont(QString::fromLatin1(kWineFontFolder) +
                                              QLatin1String(file));
        }
    }
    const bool haveTahoma = Known(tahoma);
    const QStringList fallbacks{QString::fromLatin1(kFallbackFamily),
                                QString::fromLatin1(kLastResortFamily)};
    if (!haveTahoma) {
        QFont::insertSubstitutions(tahoma, fallbacks);
    }
    // Wine's MS Sans Serif holds only bitmaps at three sizes; Tahoma is its scalable successor.
    const QString msSansSerif = QStringLiteral("MS Sans Serif");
    if (!Known(msSansSerif)) {
        QFont::insertSubstitutions(msSansSerif, haveTahoma ? QStringList{tahoma} : fallbacks);
    }
}

}  // namespace quenbrook::ui
