/*
 * Shows an error message in a modal critical box, or passes the caption and text to a test hook
 * when one is set, after giving the text a closing full stop where it lacks one.
 */
#include "desktop/ErrorBox.h"

#include <QMessageBox>

#include <utility>

#include "Version.h"

namespace quenbrook::ui {

namespace {

ErrorBoxHook& Hook() {
    static ErrorBoxHook hook;
    return hook;
}

}  // namespace

QString ErrorBoxText(const QString& message) {
    // For example, "Disk full" ends in 'l' and gains a full stop, while "Done!" and "Failed." stay
    // as they are, since neither '!' nor '.' is above '.'.
    if (!message.isEmpty() && message.back().unicode() > u'.') {
        return message + QLatin1Char('.');
    }
    return message;
}

void ShowErrorBox(QWidget* parent, const QString& message) {
    const QString caption = QString::fromLatin1(kApplicationTitle);
    const QString text = ErrorBoxText(message);
    if (Hook()) {
        Hook()(caption, text);
        return;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void SetErrorBoxHookForTesting(ErrorBoxHook hook) {
    Hook() = std::move(hook);
}

}  // namespace quenbrook::ui
