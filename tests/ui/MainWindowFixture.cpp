#include "MainWindowFixture.h"

#include <QApplication>
#include <QFileDialog>
#include <QTest>

#include <optional>

#include "LoopbackSettings.h"
#include "look/Fonts.h"
#include "platform/ErrorBox.h"
#include "platform/MemoResultStorage.h"
#include "platform/QtSaveDialog.h"

namespace quenbrook::test {

void AddLoopbackServer(const QWidget& window) {
    FindControl<QComboBox>(window, "DonainComboBox")
        .addItem(QStringLiteral("127.0.0.1 | loopback test server"));
}

void ChooseLoopbackServer(const QWidget& window) {
    AddLoopbackServer(window);
    auto& servers = FindControl<QComboBox>(window, "DonainComboBox");
    servers.setCurrentIndex(servers.count() - 1);
}

std::string MemoBytes(const QWidget& window) {
    return ui::MemoResultStorage(FindControl<QPlainTextEdit>(window, "Memo1")).Text();
}

void MainWindowFixture::SetUpTestSuite() {
    ui::LoadFonts();
}

void MainWindowFixture::TearDown() {
    ui::QtSaveDialog::SetNextAnswerForTesting({});
    ui::SetErrorBoxHookForTesting({});
    form1_.reset();
}

TForm1& MainWindowFixture::Open(std::uint16_t port) {
    form1_ = std::make_unique<TForm1>(form2_, SettingsForPort(port));
    form1_->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form1_.get()));
    return *form1_;
}

void MainWindowFixture::OpenActive(std::uint16_t port) {
    Open(port);
    QApplication::setActiveWindow(form1_.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form1_.get()));
}

void MainWindowFixture::ClickLookup() const {
    QTest::mouseClick(&Button("g_infoClick"), Qt::LeftButton);
}

bool MainWindowFixture::WaitUntilIdle() const {
    return QTest::qWaitFor([this] { return Strip().isHidden(); }, kWindowWaitMs);
}

void MainWindowFixture::SaveTo(const QString& path) const {
    ui::QtSaveDialog::SetNextAnswerForTesting(
        [path](QFileDialog&) -> std::optional<QString> { return path; });
    QTest::mouseClick(&Button("SaveBtn"), Qt::LeftButton);
}

}  // namespace quenbrook::test
