// The pages change through "Help", "OK" and the tabs only: the keys with which a tab widget
// would page on its own do nothing, whichever control of either page holds the focus.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include <memory>
#include <string>

#include "Fonts.h"
#include "LoopbackWhoisServer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WhoisSettings.h"

namespace {

TEST(PageKeysTest, NoKeyOutsideHelpAndOkChangesThePage) {
    quenbrook::ui::LoadFonts();
    quenbrook::WhoisSettings settings;
    settings.port = quenbrook::test::RefusedPort();
    TForm2 form2;
    TForm1 form1(form2, settings);
    form1.show();
    QApplication::setActiveWindow(&form1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form1));
    auto* pages = form1.findChild<QTabWidget*>(QStringLiteral("RzPageControl1"));
    ASSERT_NE(pages, nullptr);
    // A change of the result text enables "Save Results", which then takes the focus too.
    auto* memo = form1.findChild<QPlainTextEdit*>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    memo->setFocus();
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
