/*
 * Gives tests one object that owns the program's start-up and reaches each control on Form1 by
 * designer name through Find, which throws when a name is missing instead of handing back null.
 * The non-static members reach the windows through startup_, so Close must come last: after it no
 * window is left to reach. Waits spin the event loop through QTest rather than sleeping, so
 * lookups, timers and the busy strip keep moving while a caller waits.
 */
#include "WindowDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <optional>
#include <utility>

#include "adapters/MemoResultStorage.h"
#include "adapters/QtSaveDialog.h"
#include "widgets/BusyStrip.h"

namespace quenbrook::test {

WindowDriver::WindowDriver(LookupSettings settings)
    : startup_(std::make_unique<ui::Startup>(std::move(settings))) {}

WindowDriver::~WindowDriver() = default;

void WindowDriver::Show() const {
    Form1().show();
    // qWaitForWindowExposed answers false on time-out; throwing lets any caller report it its own
    // way.
    if (!QTest::qWaitForWindowExposed(&Form1())) {
        throw std::runtime_error("the main window was never exposed");
    }
}

void WindowDriver::ShowActive() const {
    Show();
    // Activation is only requested here; qWaitForWindowActive runs events until the platform
    // grants it.
    QApplication::setActiveWindow(&Form1());
    if (!QTest::qWaitForWindowActive(&Form1())) {
        throw std::runtime_error("the main window never became active");
    }
}

void WindowDriver::Close() {
    startup_.reset();
}

int WindowDriver::AddServer(const char* address, const char* description) const {
    auto& servers = Find<QComboBox>("DonainComboBox");
    servers.addItem(QString::fromLatin1(address) + QStringLiteral(" | ") +
                    QString::fromLatin1(description));
    // The entry goes last, so its index is count minus one: with three servers listed, the new one
    // is 3.
    return servers.count() - 1;
}

void WindowDriver::ChooseServer(int index) const {
    Find<QComboBox>("DonainComboBox").setCurrentIndex(index);
}

void WindowDriver::ChooseLoopbackServer() const {
    ChooseServer(AddServer());
}

void WindowDriver::TypeDomain(const QString& text) const {
    auto& field = Find<QLineEdit>("hname");
    // Selecting everything first makes the insert replace the whole text in one edit, with no key
    // events.
    field.selectAll();
    field.insert(text);
}

void WindowDriver::Click(const char* name) const {
    QTest::mouseClick(&Find<QToolButton>(name), Qt::LeftButton);
}

void WindowDriver::Press(Qt::Key key, Qt::KeyboardModifiers modifiers) const {
    // Sent to the window handle so that Qt hands the key to whichever child has the focus.
    QTest::keyClick(Form1().windowHandle(), key, modifiers);
}

QString WindowDriver::Focused() {
    const QWidget* focus = QApplication::focusWidget();
    return focus == nullptr ? QStringLiteral("(none)") : focus->objectName();
}

QStringList WindowDriver::TabUntil(const char* name, int presses) const {
    QStringList visited;
    // The check runs before each press, so a control already focused gives an empty list, as does
    // zero presses.
    for (int press = 0; press < presses && Focused() != QLatin1String(name); ++press) {
        Press(Qt::Key_Tab);
        visited.append(Focused());
    }
    return visited;
}

bool WindowDriver::Busy() const {
    return Find<ui::BusyStrip>("BusyStrip1").isVisible();
}

bool WindowDriver::WaitUntilIdle(int timeoutMs) const {
    auto& strip = Find<ui::BusyStrip>("BusyStrip1");
    // Runs events until the strip is hidden or timeoutMs passes; false in the latter case.
    return QTest::qWaitFor([&strip] { return strip.isHidden(); }, timeoutMs);
}

std::string WindowDriver::MemoBytes() const {
    return ui::MemoResultStorage(Find<QPlainTextEdit>("Memo1")).Text();
}

void WindowDriver::AnswerNextSave(const QString& path) {
    // The path is captured by value, so the answer stays valid after the caller's string is gone.
    ui::QtSaveDialog::SetNextAnswerForTesting(
        [path](QFileDialog&) -> std::optional<QString> { return path; });
}

}  // namespace quenbrook::test
