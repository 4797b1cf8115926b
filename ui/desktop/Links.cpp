#include "desktop/Links.h"

#include <QDesktopServices>

#include "MakerInfo.h"

namespace quenbrook::ui {

namespace {

// The share page takes the shared address as it is, not percent-encoded; QUrl leaves ':', '/',
// '?' and '=' alone inside a query, so the address reaches the browser as written here.
QUrl ShareUrlOf(const QString& shared) {
    return QUrl(QString::fromLatin1(kSharePage) + QStringLiteral("?u=") + shared,
                QUrl::TolerantMode);
}

}  // namespace

QUrl MakerHomeUrl() {
    static const QUrl url(QString::fromLatin1(kMakerHomePage), QUrl::TolerantMode);
    return url;
}

QUrl HomeShareUrl() {
    static const QUrl url =
        ShareUrlOf(QString::fromLatin1(kMakerHomePage) + QStringLiteral("/?ref=facebook"));
    return url;
}

QUrl ToolShareUrl() {
    static const QUrl url =
        ShareUrlOf(QString::fromLatin1(kToolPage) + QStringLiteral("?ref=facebook"));
    return url;
}

QUrl RegistrarUrl() {
    static const QUrl url(QString::fromLatin1(kRegistrarPage), QUrl::TolerantMode);
    return url;
}

void OpenLink(const QUrl& url) {
    static_cast<void>(QDesktopServices::openUrl(url));
}

QString MakerCreditLine() {
    return QStringLiteral("Made by the Quenbrook developers, 2026");
}

QString MakerWebAddressText() {
    return QString::fromLatin1(kMakerHost);
}

}  // namespace quenbrook::ui
