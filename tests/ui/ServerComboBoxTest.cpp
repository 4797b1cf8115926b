/*
 * Tests the server choice box, a non-editable combo box filled with the WHOIS server entries. The
 * fixture shows it in a window with 12-point Tahoma, a cream base and blue text, and the tests
 * then check the open list's row count and height. They also read grabbed pixels to check that
 * rows and the closed field draw their text from the top-left corner. InkBounds turns a grabbed
 * image into the box of pixels that differ from a known background, and most pixel checks rely on
 * it.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QImage>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>

#include <string_view>

#include "catalogue/ServerCatalogue.h"
#include "look/Fonts.h"
#include "widgets/ServerComboBox.h"

namespace quenbrook::ui {
namespace {

// The bounding box of the pixels that are not `background`.
QRect InkBounds(const QImage& image, const QRect& area, QColor background) {
    // Clipping to the image keeps pixelColor inside it; an area partly off the image scans only
    // the overlap.
    const QRect inside = area & image.rect();
    QRect ink;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixelColor(x, y) != background) {
                // Uniting unit squares grows the box; if every pixel matches the background the
                // result stays an empty QRect, which callers assert against.
                ink |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

class ServerComboBoxTest : public ::testing::Test {
protected:
    // The cream Base and blue Text set here are the exact colours the drawing tests compare pixels
    // with, and the row height of 33 depends on this font.
    void SetUp() override {
        LoadFonts();
        combo.setFont(QFont("Tahoma", 12));
        QPalette palette = combo.palette();
        palette.setColor(QPalette::Base, QColor(255, 251, 240));
        palette.setColor(QPalette::Text, Qt::blue);
        combo.setPalette(palette);
        combo.SetEntries(WhoisServerEntries);
        combo.setGeometry(200, 24, 313, 39);
        window.resize(675, 384);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    // The window is declared first, so it exists before this initializer uses it; as parent it
    // owns and deletes the combo.
    ServerComboBox& combo = *new ServerComboBox(&window);
};

TEST_F(ServerComboBoxTest, HoldsTheEntriesForChoosingOnly) {
    EXPECT_FALSE(combo.isEditable());
    // Every entry must appear in list order, the first chosen; texts are compared as Latin-1
    // bytes.
    ASSERT_EQ(combo.count(), 120);
    EXPECT_EQ(combo.currentIndex(), 0);
    for (int i = 0; i < combo.count(); ++i) {
        const std::string_view entry = WhoisServerEntries[static_cast<std::size_t>(i)];
        EXPECT_EQ(combo.itemText(i).toLatin1().toStdString(), entry);
    }
}

TEST_F(ServerComboBoxTest, OpensAScrollingListOfEightRows) {
    EXPECT_EQ(combo.maxVisibleItems(), 8);
    EXPECT_EQ(combo.view()->sizeHintForRow(0), 33);
    combo.showPopup();
    QWidget* popup = combo.view()->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popup));
    EXPECT_EQ(combo.view()->visualRect(combo.model()->index(5, 0)).height(), 33);
    const int viewHeight = combo.view()->viewport()->height();
    // A viewport of at least 264 (8 × 33) but under 297 (9 × 33) pixels holds eight whole rows and
    // no ninth.
    EXPECT_GE(viewHeight, 8 * 33);
    EXPECT_LT(viewHeight, 9 * 33);
    EXPECT_LT(popup->height(), 8 * 33 + 20);
    EXPECT_LT(popup->height(), popup->screen()->geometry().height() / 2);
    EXPECT_GE(popup->width(), combo.width());
    // With 120 entries and eight visible, the list must scroll.
    EXPECT_TRUE(combo.view()->verticalScrollBar()->isVisible());
    combo.hidePopup();
}

TEST_F(ServerComboBoxTest, DrawsRowsFromTheirTopLeftCorner) {
    const QColor cream(255, 251, 240);
    const QColor highlight = combo.palette().color(QPalette::Highlight);
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // Making row 1 current paints it in the highlight while row 0 keeps the cream base, so each
    // row's ink is measured against its own background.
    view->setCurrentIndex(combo.model()->index(1, 0));
    const QImage image = view->viewport()->grab().toImage();
    const QFontMetrics metrics(view->font());
    struct Case {
        int row;
        QColor background;
    };
    for (const Case c : {Case{0, cream}, Case{1, highlight}}) {
        SCOPED_TRACE(c.row);
        const QRect row = view->visualRect(combo.model()->index(c.row, 0));
        const QRect ink = InkBounds(image, row, c.background);
        ASSERT_FALSE(ink.isEmpty());
        // Ink starting 2–6 pixels from the left and ending within one font height of the top means
        // the text sits at the top-left, not centred in the 33-pixel row.
        EXPECT_GE(ink.left(), row.left() + 2);
        EXPECT_LE(ink.left(), row.left() + 6);
        EXPECT_GE(ink.top(), row.top());
        // Nothing below the first line of text: the rest of the row is background.
        EXPECT_LE(ink.bottom(), row.top() + metrics.height());
    }
    // At least one pure blue pixel in row 0 shows the palette's Text colour is what draws the
    // entry.
    const QRect row0 = view->visualRect(combo.model()->index(0, 0));
    const QRect ink0 = InkBounds(image, row0, cream);
    bool blue = false;
    for (int x = ink0.left(); x <= ink0.right() && !blue; ++x) {
        for (int y = ink0.top(); y <= ink0.bottom() && !blue; ++y) {
            blue = image.pixelColor(x, y) == QColor(Qt::blue);
        }
    }
    EXPECT_TRUE(blue);
    combo.hidePopup();
}

TEST_F(ServerComboBoxTest, ShowsTheChosenEntryClosedTheSameWay) {
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    // The style's edit-field rectangle is where the closed box draws the chosen entry.
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    const QFontMetrics metrics(combo.font());
    struct Case {
        int chosen;
        bool focused;
        QColor background;
    };
    const Case cases[] = {
        {0, false, QColor(255, 251, 240)},
        {7, false, QColor(255, 251, 240)},
        {7, true, combo.palette().color(QPalette::Highlight)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.chosen << (c.focused ? " focused" : ""));
        combo.setCurrentIndex(c.chosen);
        if (c.focused) {
            combo.setFocus();
        } else {
            combo.clearFocus();
        }
        ASSERT_EQ(combo.hasFocus(), c.focused);
        const QImage image = combo.grab().toImage();
        // The pixel just inside the field's bottom-right corner must be cream unfocused and the
        // highlight when focused.
        EXPECT_EQ(image.pixelColor(field.right() - 1, field.bottom() - 1), c.background);
        const QRect ink = InkBounds(image, field, c.background);
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), field.left() + 2);
        EXPECT_LE(ink.left(), field.left() + 6);
        EXPECT_GE(ink.top(), field.top());
        // Nothing below the first line of text: the rest of the field is background.
        EXPECT_LE(ink.bottom(), field.top() + metrics.height());
    }
    combo.clearFocus();
    const auto fieldShowing = [&](int chosen) {
        combo.setCurrentIndex(chosen);
        return combo.grab().toImage().copy(field);
    };
    // Different entries must give different field images, so the checks above are not passing on a
    // blank field.
    EXPECT_NE(fieldShowing(0), fieldShowing(7));
}

}  // namespace
}  // namespace quenbrook::ui
