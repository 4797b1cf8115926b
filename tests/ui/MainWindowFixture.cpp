#include "MainWindowFixture.h"

#include <utility>

#include "LoopbackSettings.h"
#include "platform/ErrorBox.h"
#include "platform/QtSaveDialog.h"

namespace quenbrook::test {

void MainWindowFixture::TearDown() {
    ui::QtSaveDialog::SetNextAnswerForTesting({});
    ui::SetErrorBoxHookForTesting({});
    driver_.reset();
}

WindowDriver& MainWindowFixture::Driver() const {
    if (!driver_) {
        driver_.emplace(LookupSettings{SettingsForPort(RefusedPort()), {}, RegistryWhoisNowhere()});
    }
    return *driver_;
}

bool MainWindowFixture::Start(std::uint16_t port, RdapSettings rdap,
                              const std::function<void(const WindowDriver&)>& show) {
    driver_.emplace(LookupSettings{SettingsForPort(port), std::move(rdap), RegistryWhoisNowhere()});
    try {
        show(*driver_);
        return true;
    } catch (const std::exception& failure) {
        ADD_FAILURE() << failure.what();
        return false;
    }
}

TForm1& MainWindowFixture::Open(std::uint16_t port, RdapSettings rdap) {
    Start(port, std::move(rdap), &WindowDriver::Show);
    return Form1();
}

void MainWindowFixture::OpenActive(std::uint16_t port, RdapSettings rdap) {
    ASSERT_TRUE(Start(port, std::move(rdap), &WindowDriver::ShowActive));
}

void MainWindowFixture::SaveTo(const QString& path) const {
    WindowDriver::AnswerNextSave(path);
    Click("SaveBtn");
}

}  // namespace quenbrook::test
