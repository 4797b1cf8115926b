#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "widgets/ClickableLabel.h"

namespace quenbrook::ui {
namespace {

TEST(ClickableLabelTest, ClicksOnALeftButtonReleasedOverIt) {
    QWidget window;
    auto* label = new ClickableLabel(&window);
    label->setGeometry(10, 10, 80, 20);
    window.resize(200, 100);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicked(label, &ClickableLabel::clicked);

    QTest::mouseClick(label, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    QTest::mouseClick(label, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(clicked.count(), 1);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(150, 5));
    EXPECT_EQ(clicked.count(), 1);
}

}  // namespace
}  // namespace quenbrook::ui
