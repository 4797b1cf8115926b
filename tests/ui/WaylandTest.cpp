// The windows under a Wayland compositor, where a client places none of its windows itself:
// the main window keeps its size, the hints are popups of the window they belong to, and the
// dialogs are tied to the main window and block it. scripts/check-wayland starts a compositor
// and runs this suite in it; with QUENBROOK_WAYLAND_SHOTS set it also has the compositor
// photograph the screen at each step (weston's screenshooter, weston run with --debug).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <optional>
#include <string>

#include "MainWindowFixture.h"
#include "TempDir.h"
#include "TestFiles.h"
#include "Unit2.h"
#include "hint/HintPlacement.h"
#include "hint/HintWindow.h"
#include "result/ResultSaver.h"

namespace {

// The compositor's picture of the whole screen as it is now, as NAME.png in the folder that
// QUENBROOK_WAYLAND_SHOTS names; nothing without it.
void Photograph(const QString& name) {
    const QString folder = qEnvironmentVariable("QUENBROOK_WAYLAND_SHOTS");
    if (folder.isEmpty()) {
        return;
    }
    // Lets the compositor take the frames that the last changes drew.
    QTest::qWait(400);
    QDir dir(folder);
    for (const QString& old : dir.entryList({QStringLiteral("wayland-screenshot-*.png")})) {
        dir.remove(old);
    }
    QProcess shooter;
    shooter.setWorkingDirectory(folder);
    shooter.start(QStringLiteral("weston-screenshooter"), {});
    ASSERT_TRUE(shooter.waitForFinished(10000)) << "weston-screenshooter did not finish";
    const QStringList taken = dir.entryList({QStringLiteral("wayland-screenshot-*.png")});
    ASSERT_EQ(taken.size(), 1) << shooter.readAllStandardError().toStdString();
    dir.remove(name + QStringLiteral(".png"));
    ASSERT_TRUE(dir.rename(taken.front(), name + QStringLiteral(".png")));
}

class WaylandTest : public quenbrook::test::MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"))
            << "run under a Wayland compositor with QT_QPA_PLATFORM=wayland";
    }

    // A left click delivered as the compositor delivers one, through the window, where Qt keeps
    // it from a window that a modal dialog blocks.
    void ClickThroughWindow(const char* button) const {
        QWidget& target = Find<QWidget>(button);
        QTest::mouseClick(Form1().windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          target.mapTo(&Form1(), target.rect().center()));
    }

    // Runs `inspect` on the modal dialog of kind Dialog that the next press opens, once the
    // compositor has shown it; `inspect` closes it.
    template <typename Dialog, typename Inspect>
    void WhenShown(Inspect inspect) const {
        QTimer::singleShot(0, [this, inspect] {
            auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                ADD_FAILURE() << "no modal dialog of the kind awaited";
                QApplication::activeModalWidget()->close();
                return;
            }
            EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog));
            // Tied to the main window, and the main window takes no click meanwhile.
            EXPECT_EQ(dialog->windowHandle()->transientParent(), Form1().windowHandle());
            EXPECT_TRUE(dialog->isModal());
            ClickThroughWindow("RzBitBtn2");
            EXPECT_EQ(Pages().currentWidget()->objectName(), "TabSheet1");
            inspect(*dialog);
        });
    }
};

TEST_F(WaylandTest, WindowShowsItsFixedClientSize) {
    TForm1& window = Open();
    // The compositor's first configure has been answered by the time the window is exposed.
    QTest::qWait(200);
    const QSize fixed(675, 384);
    EXPECT_EQ(window.size(), fixed);
    EXPECT_EQ(window.windowHandle()->size(), fixed);
    EXPECT_EQ(window.windowHandle()->minimumSize(), fixed);
    EXPECT_EQ(window.windowHandle()->maximumSize(), fixed);
    EXPECT_EQ(window.grab().deviceIndependentSize().toSize(), fixed);
    ASSERT_NO_FATAL_FAILURE(Photograph(QStringLiteral("wayland-lookup-page")));

    // The same click through the window that a dialog blocks in the tests below does reach it.
    ClickThroughWindow("RzBitBtn2");
    EXPECT_EQ(Pages().currentWidget()->objectName(), "TabSheet2");
}

TEST_F(WaylandTest, HintIsAPopupOfItsWindowBesideThePointerInsideTheScreen) {
    TForm1& window = Open();
    auto& guide = Find<QLabel>("Label9");
    const QPoint over = guide.rect().center();
    // Through the window, as the compositor delivers a pointer's moves: Wayland lets no client
    // move the pointer itself.
    QTest::mouseMove(window.windowHandle(), guide.mapTo(&window, over));
    quenbrook::ui::HintWindow* hint = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&hint] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (auto* shown = qobject_cast<quenbrook::ui::HintWindow*>(top);
                shown != nullptr && shown->isVisible()) {
                hint = shown;
            }
        }
        return hint != nullptr;
    }));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(hint));
    EXPECT_EQ(hint->Text(), guide.toolTip());
    // A popup is placed relative to its parent, which the compositor places: the hint must be
    // tied to the main window, where it stands beside the pointer as PlaceHint puts it.
    EXPECT_EQ(hint->windowHandle()->transientParent(), window.windowHandle());
    const QPoint pointer = guide.mapToGlobal(over);
    const QScreen* screen = window.screen();
    const quenbrook::ui::HintPlacement expected =
        quenbrook::ui::PlaceHint(pointer, hint->size(), screen->availableGeometry());
    EXPECT_EQ(hint->geometry(), expected.geometry);
    EXPECT_TRUE(screen->geometry().contains(hint->geometry()));
    ASSERT_NO_FATAL_FAILURE(Photograph(QStringLiteral("wayland-status-guide-hint")));
}

TEST_F(WaylandTest, ExpiryDialogIsModalOverTheMainWindow) {
    Open();
    bool seen = false;
    WhenShown<TForm2>([&seen](TForm2& dialog) {
        seen = true;
        EXPECT_EQ(dialog.size(), QSize(728, 500));
        Photograph(QStringLiteral("wayland-expiry-dialog"));
        dialog.close();
    });
    QTest::mouseClick(&Find<QLabel>("Label9"), Qt::LeftButton);
    EXPECT_TRUE(seen);
    EXPECT_FALSE(Form2().isVisible());
}

TEST_F(WaylandTest, ErrorBoxIsModalOverTheMainWindow) {
    Open();
    // Set, not typed: the headless compositor has no keyboard, and Qt's text input for Wayland
    // cannot take keys without one.
    Memo().setPlainText(QStringLiteral("result"));
    const quenbrook::test::TempDir folder;
    const std::string path = folder.File("taken.txt");
    {
        QFile taken(QString::fromStdString(path));
        ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
        taken.write("older");
    }
    bool seen = false;
    WhenShown<QMessageBox>([&seen](QMessageBox& box) {
        seen = true;
        EXPECT_EQ(box.text(), "File already exists. Cannot overwrite.");
        Photograph(QStringLiteral("wayland-error-box"));
        box.accept();
    });
    SaveTo(QString::fromStdString(path));
    EXPECT_TRUE(seen);
    EXPECT_EQ(quenbrook::test::ReadFile(path), "older");
}

TEST_F(WaylandTest, SaveDialogSavesTheResults) {
    Open();
    // Set, not typed: the headless compositor has no keyboard, and Qt's text input for Wayland
    // cannot take keys without one.
    Memo().setPlainText(QStringLiteral("result"));
    const quenbrook::test::TempDir folder;
    const QString path = QString::fromStdString(folder.File("saved.txt"));
    bool seen = false;
    WhenShown<QFileDialog>([&seen, &path](QFileDialog& dialog) {
        seen = true;
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(path);
        Photograph(QStringLiteral("wayland-save-dialog"));
        // What its "Save" button does with the typed name.
        QMetaObject::invokeMethod(&dialog, "accept");
        if (dialog.isVisible()) {
            ADD_FAILURE() << "the dialog refused the name";
            dialog.reject();
        }
    });
    Click("SaveBtn");
    EXPECT_TRUE(seen);
    const std::optional<std::string> saved = quenbrook::test::ReadFile(path.toStdString());
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(saved->substr(0, 8), "result\r\n");
    EXPECT_EQ(*saved, MemoBytes());
    EXPECT_NE(saved->find(quenbrook::kSaveFooterLine), std::string::npos);
}

}  // namespace
