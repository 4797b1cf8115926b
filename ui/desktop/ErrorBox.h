#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace quenbrook::ui {

// The message as the error box shows it: a full stop added after a last character whose code
// is above that of the full stop.
QString ErrorBoxText(const QString& message);

// The application's error box: error icon, the application's title as caption, one OK button.
void ShowErrorBox(QWidget* parent, const QString& message);

// Receives (caption, text) instead of a box being shown, until cleared with an empty function.
using ErrorBoxHook = std::function<void(const QString& caption, const QString& text)>;
void SetErrorBoxHookForTesting(ErrorBoxHook hook);

}  // namespace quenbrook::ui
