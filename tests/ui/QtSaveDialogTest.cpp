/*
 * Checks QtSaveDialog, which is given its filter choices and default extension and then asked by
 * Execute, with an offered path, for the path to save to, or nothing on cancel. The tests answer
 * it in two ways. SetNextAnswerForTesting receives the prepared QFileDialog and returns the answer
 * in place of the user. OnNextModal acts on the dialog while it is really shown. The offered path
 * sets the dialog's directory and the name in its file name field.
 */
#include <gtest/gtest.h>

#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>

#include <optional>
#include <string>

#include "NextModal.h"
#include "TempDir.h"
#include "adapters/QtSaveDialog.h"
#include "result/DialogFilter.h"
#include "result/SaveDialog.h"

namespace quenbrook::ui {
namespace {

// Prepares the dialog with no parent, using the same filter and default extension the program's
// save dialog is given.
QtSaveDialog ConfiguredSaveDialog() {
    QtSaveDialog dialog(nullptr);
    dialog.SetFilter(ParseDialogFilter(kSaveDialogFilter));
    dialog.SetDefaultExt(kSaveDialogDefaultExt);
    return dialog;
}

TEST(QtSaveDialogTest, OffersTheConfiguredChoices) {
    QtSaveDialog saveDialog = ConfiguredSaveDialog();
    test::TempDir dir;
    const std::string offered = dir.File("last.txt");
    bool asked = false;
    // Offering dir/last.txt must open in dir with "last.txt" in the name field. The dialog must be
    // non-native, so that fileNameEdit exists, must not confirm overwrites, and must select the
    // text filter first.
    QtSaveDialog::SetNextAnswerForTesting([&](QFileDialog& dialog) -> std::optional<QString> {
        asked = true;
        EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        EXPECT_EQ(dialog.nameFilters(), QStringList({"Text files (*.txt)", "Any file (*)"}));
        EXPECT_EQ(dialog.selectedNameFilter(), "Text files (*.txt)");
        EXPECT_EQ(dialog.defaultSuffix(), "txt");
        EXPECT_EQ(dialog.directory().absolutePath(), QString::fromStdString(dir.Path()));
        auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
        EXPECT_TRUE(name != nullptr && name->text() == "last.txt");
        return QString::fromStdString(dir.File("chosen.txt"));
    });
    // Execute returns the path the hook answered.
    EXPECT_EQ(saveDialog.Execute(offered), dir.File("chosen.txt"));
    EXPECT_TRUE(asked);

    // A hook that answers nothing stands for the user cancelling, and Execute then gives nothing
    // as well.
    QtSaveDialog::SetNextAnswerForTesting([](QFileDialog&) { return std::nullopt; });
    EXPECT_EQ(saveDialog.Execute(offered), std::nullopt);
}

TEST(QtSaveDialogTest, AddsTheDefaultExtensionOnlyToANameWithoutOne) {
    QtSaveDialog saveDialog = ConfiguredSaveDialog();
    test::TempDir dir;
    struct Case {
        const char* typed;
        const char* saved;
    };
    // "plain" has no extension and is saved with ".txt"; "notes.log" keeps the extension it
    // already has.
    const Case cases[] = {{"plain", "plain.txt"}, {"notes.log", "notes.log"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        test::OnNextModal<QFileDialog>([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(c.typed);
            static_cast<QDialog&>(dialog).accept();
        });
        // An offered path ending in "/" opens the directory with an empty name, so the saved name
        // is the typed one alone.
        EXPECT_EQ(saveDialog.Execute(dir.Path() + "/"), dir.File(c.saved));
    }
}

TEST(QtSaveDialogTest, DoesNotAskBeforeOverwritingAndCancelGivesNothing) {
    QtSaveDialog saveDialog = ConfiguredSaveDialog();
    test::TempDir dir;
    const QString existing = QString::fromStdString(dir.File("there.txt"));
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    test::OnNextModal<QFileDialog>(
        [](QFileDialog& dialog) { static_cast<QDialog&>(dialog).accept(); });
    // Accepting an existing file returns its path at once, with no overwrite question left open as
    // a modal widget.
    EXPECT_EQ(saveDialog.Execute(existing.toStdString()), existing.toStdString());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // Rejecting the dialog gives nothing.
    test::OnNextModal<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_EQ(saveDialog.Execute(existing.toStdString()), std::nullopt);
}

}  // namespace
}  // namespace quenbrook::ui
