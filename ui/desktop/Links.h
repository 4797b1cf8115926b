#pragma once

#include <QString>
#include <QUrl>

namespace quenbrook::ui {

// The outward addresses, each built once from the configured maker addresses.
QUrl MakerHomeUrl();
QUrl HomeShareUrl();
QUrl ToolShareUrl();
QUrl RegistrarUrl();

// Hands the address to the desktop's browser; whether one opened is not looked at.
void OpenLink(const QUrl& url);

// The about page's credit line and the maker's web address as shown in the window.
QString MakerCreditLine();
QString MakerWebAddressText();

}  // namespace quenbrook::ui
