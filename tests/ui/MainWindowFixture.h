#pragma once

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "LoopbackWhoisServer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "widgets/BusyStrip.h"

namespace quenbrook::test {

// How long a test waits for the window to finish what a lookup started.
inline constexpr int kWindowWaitMs = 5000;

// The control called `name` in `window`. A missing one fails the test and ends it.
template <typename Widget>
Widget& FindControl(const QWidget& window, const char* name) {
    auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
    if (widget == nullptr) {
        ADD_FAILURE() << "no " << name;
        throw std::runtime_error(name);
    }
    return *widget;
}

// One more server entry, at the end of DonainComboBox, that names 127.0.0.1; chosen or not.
void AddLoopbackServer(const QWidget& window);
void ChooseLoopbackServer(const QWidget& window);

// Memo1's text as the core reads it.
std::string MemoBytes(const QWidget& window);

// The main window as the product builds it, its lookups sent to a loopback port, with its
// controls found by their names and the test hooks of the save dialog and the error box reset
// after every test.
class MainWindowFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // Shown and exposed.
    TForm1& Open(std::uint16_t port = RefusedPort());
    // Shown and active, for keys to reach it.
    void OpenActive(std::uint16_t port = RefusedPort());

    template <typename Widget>
    Widget& Find(const char* name) const {
        return FindControl<Widget>(*form1_, name);
    }

    QLineEdit& Domain() const { return Find<QLineEdit>("hname"); }
    QComboBox& Servers() const { return Find<QComboBox>("DonainComboBox"); }
    QPlainTextEdit& Memo() const { return Find<QPlainTextEdit>("Memo1"); }
    QToolButton& Button(const char* name) const { return Find<QToolButton>(name); }
    ui::BusyStrip& Strip() const { return Find<ui::BusyStrip>("BusyStrip1"); }
    QTabWidget& Pages() const { return Find<QTabWidget>("RzPageControl1"); }

    std::string MemoBytes() const { return test::MemoBytes(*form1_); }
    void AddLoopbackServer() const { test::AddLoopbackServer(*form1_); }
    void ChooseLoopbackServer() const { test::ChooseLoopbackServer(*form1_); }
    void ClickLookup() const;
    // Every lookup has delivered its outcome and the busy strip has gone.
    bool WaitUntilIdle() const;
    // Saves through the real button, the dialog answered with `path`.
    void SaveTo(const QString& path) const;

    TForm2 form2_;
    std::unique_ptr<TForm1> form1_;
};

}  // namespace quenbrook::test
