#include "Fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace quenbrook::ui {

namespace {

// Debian's fonts-wine keeps its faces outside fontconfig's search path.
constexpr const char* kWineFontFolder = "/usr/share/wine/fonts/";
constexpr const char* kFallbackFamily = "DejaVu Sans";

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
    if (!haveTahoma) {
        QFont::insertSubstitution(tahoma, QString::fromLatin1(kFallbackFamily));
    }
    // Wine's MS Sans Serif holds only bitmaps at three sizes; Tahoma is its scalable successor.
    const QString msSansSerif = QStringLiteral("MS Sans Serif");
    if (!Known(msSansSerif)) {
        QFont::insertSubstitution(msSansSerif,
                                  haveTahoma ? tahoma : QString::fromLatin1(kFallbackFamily));
    }
}

}  // namespace quenbrook::ui
