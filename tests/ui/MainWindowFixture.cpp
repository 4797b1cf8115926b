/*
 * Gives each test freshly built windows, shown through a WindowDriver with the lookup settings it
 * asks for. TearDown clears the save-dialog and error-box hooks, so one test's answers cannot
 * reach the next. Driver builds unshown windows when a test reads them before any Open.
 */
#include "MainWindowFixture.h"

#include <utility>

#include "LoopbackSettings.h"
#include "adapters/QtSaveDialog.h"
#include "desktop/ErrorBox.h"

namespace quenbrook::test {

void MainWindowFixture::TearDown() {
    ui::QtSaveDialog::SetNextAnswerForTesting({});
    ui::SetErrorBoxHookForTesting({});
    driver_.reset();
}

WindowDriver& MainWindowFixture::Driver() const {
    if (!driver_) {
        // Used when no Open came first: lookups go to a refused port with no RDAP settings and the
        // registry WHOIS pointed nowhere.
        driver_.emplace(LookupSettings{SettingsForPort(RefusedPort()), {}, RegistryWhoisNowhere()});
    }
    return *driver_;
}

bool MainWindowFixture::Start(LookupSettings settings,
                              const std::function<void(const WindowDriver&)>& show) {
    driver_.emplace(std::move(settings));
    // A throwing show is recorded as a failure instead of ending the test, and the false result
    // lets OpenActive stop with ASSERT_TRUE.
    try {
        show(*driver_);
        return true;
    } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
        return false;
    }
}

TForm1& MainWindowFixture::Open(std::uint16_t port, RdapSettings rdap) {
    Start({SettingsForPort(port), std::move(rdap), RegistryWhoisNowhere()}, &WindowDriver::Show);
    return Form1();
}

void MainWindowFixture::OpenActive(std::uint16_t port, RdapSettings rdap) {
    OpenActive({SettingsForPort(port), std::move(rdap), RegistryWhoisNowhere()});
}

void MainWindowFixture::OpenActive(LookupSettings settings) {
    ASSERT_TRUE(Start(std::move(settings), &WindowDriver::ShowActive));
}

// The answer is armed before the click so that the dialog the click opens takes it instead of
// waiting for a user.
void MainWindowFixture::SaveTo(const QString& path) const {
    WindowDriver::AnswerNextSave(path);
    Click("SaveBtn");
}

}  // namespace quenbrook::test
