/*
 * Builds the program's start-up windows through startup_. It adds a loopback server entry and
 * selects it, types a fixed domain, and shows the main window. The accessors find the main
 * window's children by object name and throw when one is missing. ClickLookup sends a left click
 * to the lookup button.
 */
#include "BenchWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <stdexcept>
#include <string>

namespace quenbrook::bench {

namespace {

template <typename Widget>
Widget& FindIn(const QWidget& window, const char* name) {
    // findChild searches all descendants by objectName, so the names passed must match the form's
    // exactly as spelled.
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        throw std::runtime_error(std::string("the main window has no ") + name);
    }
    return *widget;
}

}  // namespace

BenchWindow::BenchWindow(WhoisSettings settings) : startup_(settings) {
    TForm1& form1 = startup_.Form1();
    auto& servers = FindIn<QComboBox>(form1, "DonainComboBox");
    servers.addItem(QStringLiteral("127.0.0.1 | loopback bench server"));
    // The entry just added is the last one, so count() - 1 selects it.
    servers.setCurrentIndex(servers.count() - 1);
    FindIn<QLineEdit>(form1, "hname").setText(QStringLiteral("example-bench.test"));
    form1.show();
    // qWaitForWindowExposed gives false if the window is not exposed within its default timeout.
    if (!QTest::qWaitForWindowExposed(&form1)) {
        throw std::runtime_error("the main window was never exposed");
    }
}

QPlainTextEdit& BenchWindow::Memo1() const {
    return FindIn<QPlainTextEdit>(startup_.Form1(), "Memo1");
}

QToolButton& BenchWindow::LookupButton() const {
    return FindIn<QToolButton>(startup_.Form1(), "g_infoClick");
}

QToolButton& BenchWindow::SaveButton() const {
    return FindIn<QToolButton>(startup_.Form1(), "SaveBtn");
}

QWidget& BenchWindow::Child(const char* name) const {
    return FindIn<QWidget>(startup_.Form1(), name);
}

void BenchWindow::ClickLookup() {
    QTest::mouseClick(&LookupButton(), Qt::LeftButton);
}

}  // namespace quenbrook::bench
