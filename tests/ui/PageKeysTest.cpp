// The pages change through "Help", "OK" and the tabs only: the keys with which a tab widget
// would page on its own do nothing, whichever control of either page holds the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <string>

#include "MainWindowFixture.h"

namespace {

using PageKeysTest = quenbrook::test::MainWindowFixture;

TEST_F(PageKeysTest, NoKeyOutsideHelpAndOkChangesThePage) {
    ASSERT_NO_FATAL_FAILURE(OpenActive());
    TForm1& form1 = Form1();
    QTabWidget* pages = &Pages();
    // A change of the result text enables "Save Results", which then takes the focus too.
    Memo().setFocus();
    QTest::keyClick(form1.windowHandle(), Qt::Key_X);

    struct Key {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {"Ctrl+Tab", Qt::Key_Tab, Qt::ControlModifier},
        {"Ctrl+Shift+Tab", Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
        {"Ctrl+PageUp", Qt::Key_PageUp, Qt::ControlModifier},
        {"Ctrl+PageDown", Qt::Key_PageDown, Qt::ControlModifier},
    };
    const struct {
        const char* page;
        const char* controls[8];
    } pageControls[] = {
        {"TabSheet1",
         {"hname", "DonainComboBox", "g_infoClick", "Memo1", "SaveBtn", "RzBitBtn2", "RzBitBtn3",
          nullptr}},
        {"TabSheet2", {"Memo2", "RzBitBtn1", nullptr}},
    };
    for (const auto& entry : pageControls) {
        auto* page = form1.findChild<QWidget*>(QString::fromLatin1(entry.page));
        ASSERT_NE(page, nullptr) << entry.page;
        for (const char* const* name = entry.controls; *name != nullptr; ++name) {
            auto* control = page->findChild<QWidget*>(QString::fromLatin1(*name));
            ASSERT_NE(control, nullptr) << *name;
            for (const Key& key : keys) {
                SCOPED_TRACE(std::string(*name) + " " + key.name);
                pages->setCurrentWidget(page);
                control->setFocus();
                ASSERT_TRUE(control->hasFocus());
                QTest::keyClick(form1.windowHandle(), key.key, key.modifiers);
                EXPECT_EQ(pages->currentWidget()->objectName().toStdString(), entry.page);
            }
        }
    }
}

}  // namespace
