#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>

#include "LoopbackWhoisServer.h"
#include "WindowDriver.h"
#include "rdap/RdapSettings.h"
#include "route/LookupSettings.h"
#include "widgets/BusyStrip.h"

namespace quenbrook::test {

// The window driver for the suites: the windows as the program's start builds them, their
// lookups sent to a loopback port, a missing control a failure of the test, and the test hooks
// of the save dialog and the error box reset after every test.
class MainWindowFixture : public ::testing::Test {
protected:
    void TearDown() override;

    // Shown and exposed.
    TForm1& Open(std::uint16_t port = RefusedPort(), RdapSettings rdap = {});
    // Shown and active, for keys to reach it.
    void OpenActive(std::uint16_t port = RefusedPort(), RdapSettings rdap = {});
    // Shown and active, every lookup sent where `settings` say.
    void OpenActive(LookupSettings settings);
    // Both windows gone, as at the end of a run.
    void Close() { driver_.reset(); }

    // The windows of the last Open, or unshown ones sending lookups nowhere.
    WindowDriver& Driver() const;
    TForm1& Form1() const { return Driver().Form1(); }
    TForm2& Form2() const { return Driver().Form2(); }

    template <typename Widget>
    Widget& Find(const char* name) const {
        try {
            return Driver().Find<Widget>(name);
        } catch (const std::exception& missing) {
            ADD_FAILURE() << missing.what();
            throw;
        }
    }

    QLineEdit& Domain() const { return Find<QLineEdit>("hname"); }
    QComboBox& Servers() const { return Find<QComboBox>("DonainComboBox"); }
    QPlainTextEdit& Memo() const { return Find<QPlainTextEdit>("Memo1"); }
    QToolButton& Button(const char* name) const { return Find<QToolButton>(name); }
    ui::BusyStrip& Strip() const { return Find<ui::BusyStrip>("BusyStrip1"); }
    QTabWidget& Pages() const { return Find<QTabWidget>("RzPageControl1"); }

    std::string MemoBytes() const { return Driver().MemoBytes(); }
    void AddLoopbackServer() const { Driver().AddServer(); }
    void ChooseLoopbackServer() const { Driver().ChooseLoopbackServer(); }
    void ClickLookup() const { Click("g_infoClick"); }
    void Click(const char* button) const { QTest::mouseClick(&Button(button), Qt::LeftButton); }
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const {
        Driver().Press(key, modifiers);
    }
    static QString Focused() { return WindowDriver::Focused(); }
    // Every lookup has delivered its outcome and the busy strip has gone.
    bool WaitUntilIdle() const { return Driver().WaitUntilIdle(); }
    // Saves through the real button, the dialog answered with `path`.
    void SaveTo(const QString& path) const;

private:
    // The windows built anew; `show` run on them, what it throws a failure of the test.
    bool Start(LookupSettings settings, const std::function<void(const WindowDriver&)>& show);

    mutable std::optional<WindowDriver> driver_;
};

}  // namespace quenbrook::test
