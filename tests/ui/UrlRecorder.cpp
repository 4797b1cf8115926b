/*
 * Makes this object Qt's handler for http and https on construction, so opened addresses reach its
 * open slot, and removes both handlers on destruction.
 */
#include "UrlRecorder.h"

#include <QDesktopServices>
#include <QString>

namespace quenbrook::test {

UrlRecorder::UrlRecorder() {
    QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "open");
    QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
}

UrlRecorder::~UrlRecorder() {
    QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
}

}  // namespace quenbrook::test
