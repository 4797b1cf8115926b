// The links and the status guide's "?" are pressed through the accessibility interface, which is
// how a screen reader's user reaches them without the mouse: none is a stop of the Tab key.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QSignalSpy>

#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "route/LookupSettings.h"
#include "widgets/ClickableLabel.h"

namespace {

using quenbrook::ui::ClickableLabel;

// Returns null both when the widget has no accessible interface and when that interface offers no
// actions, so each caller asserts on the result before using it.
QAccessibleActionInterface* ActionsOf(QWidget& widget) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
    return accessible != nullptr ? accessible->actionInterface() : nullptr;
}

// Role and name are checked first because they are what a screen reader announces. After that,
// only the press action may count as a click: the focus action, which a reader may also send, must
// leave the count at one.
TEST(LinkActionsTest, PressingTheLinkThroughItsActionIsAClick) {
    ClickableLabel label;
    label.setText(QStringLiteral("Share "));
    QSignalSpy clicked(&label, &ClickableLabel::clicked);
    QAccessibleActionInterface* actions = ActionsOf(label);
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&label)->role(), QAccessible::Link);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&label)->text(QAccessible::Name), "Share ");
    actions->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicked.count(), 1);
    actions->doAction(QAccessibleActionInterface::setFocusAction());
    EXPECT_EQ(clicked.count(), 1);
}

// The window's lookups go to a refused port. Each named link is found by object name, and a
// missing link stops the test.
TEST(LinkActionsTest, EveryLinkOfTheMainWindowCanBePressedAndNoneTakesTheTabKey) {
    TForm2 form2;
    TForm1 form1(form2, {quenbrook::test::SettingsForPort(quenbrook::test::RefusedPort()), {}, {}});
    for (const char* name : {"Label1", "Label9", "Label11", "Image2", "Label12"}) {
        auto* link = form1.findChild<ClickableLabel*>(QString::fromLatin1(name));
        ASSERT_NE(link, nullptr) << name;
        QAccessibleActionInterface* actions = ActionsOf(*link);
        ASSERT_NE(actions, nullptr) << name;
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()))
            << name;
        // Only the Tab bit of the policy is tested, so a click-only policy passes, while
        // StrongFocus fails because it includes that bit.
        EXPECT_FALSE(link->focusPolicy() & Qt::TabFocus) << name;
    }
}

}  // namespace
