/*
 * Checks that a PictureButton draws a 48 by 48 picture above its caption, takes the focus by Tab
 * from the control before it, and is pressed by Space alone.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include "widgets/PictureButton.h"

namespace quenbrook::ui {
namespace {

TEST(PictureButtonTest, PictureAboveCaptionReachedByTabPressedBySpaceOnly) {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new QLineEdit(&window);
    auto* button = new PictureButton(&window);
    layout->addWidget(edit);
    layout->addWidget(button);
    button->setText("Help");
    EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    EXPECT_EQ(button->iconSize(), QSize(48, 48));
    window.show();
    // The window must be active before any key is sent, or the focus and the key clicks land
    // nowhere.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QSignalSpy clicked(button, &QToolButton::clicked);
    // Return in the line edit comes first, so a click counted later would also show the button
    // acting as a default button for the window.
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), button);
    // Return and Enter on the focused button must both leave the click count at zero; only the
    // Space below adds one.
    QTest::keyClick(button, Qt::Key_Return);
    QTest::keyClick(button, Qt::Key_Enter);
    EXPECT_EQ(clicked.count(), 0);
    QTest::keyClick(button, Qt::Key_Space);
    EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace quenbrook::ui
