// Where the keyboard is must show: every control that takes the focus looks different with it,
// the result area and the about text included, on a light and on a dark desktop. The suite runs
// again at 150 % and 200 % (tests/ui/CMakeLists.txt).
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTest>

#include <string>

#include "DesktopPalettes.h"
#include "MainWindowFixture.h"
#include "look/Contrast.h"

namespace {

// A change of colour the eye picks out at once (the contrast that WCAG asks of a focus mark),
// over at least as many pixels as a one-pixel line round the control has.
constexpr double kMarkContrast = 3.0;

class FocusMarkTest : public quenbrook::test::MainWindowFixture {
protected:
    void SetUp() override {
        // A caret that blinks would come and go between the two pictures.
        flashTime_ = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(0);
        palette_ = QApplication::palette();
    }
    void TearDown() override {
        QApplication::setCursorFlashTime(flashTime_);
        QApplication::setPalette(palette_);
        MainWindowFixture::TearDown();
    }

    // The window's pixels round `control`, in device pixels.
    QImage Around(const QWidget& control) const {
        constexpr int kReach = 4;
        const QRect area = QRect(control.mapTo(&Form1(), QPoint(0, 0)), control.size())
                               .adjusted(-kReach, -kReach, kReach, kReach);
        return Form1().grab(area).toImage().convertToFormat(QImage::Format_RGB32);
    }

    // How many pixels round `control` change clearly when it takes the focus from `other`.
    int MarkedPixels(QWidget& control, QWidget& other) const {
        other.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        const QImage without = Around(control);
        control.setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        EXPECT_TRUE(control.hasFocus());
        const QImage with = Around(control);
        int marked = 0;
        for (int y = 0; y < with.height(); ++y) {
            for (int x = 0; x < with.width(); ++x) {
                if (quenbrook::ui::ContrastRatio(with.pixelColor(x, y), without.pixelColor(x, y)) >=
                    kMarkContrast) {
                    ++marked;
                }
            }
        }
        return marked;
    }

private:
    int flashTime_ = 0;
    QPalette palette_;
};

TEST_F(FocusMarkTest, EveryControlThatTakesTheFocusShowsIt) {
    const struct {
        const char* name;
        QPalette palette;
    } desktops[] = {{"light", QApplication::palette()},
                    {"dark", quenbrook::test::DarkDesktopPalette()}};
    const struct {
        int page;
        const char* control;
        const char* other;
    } controls[] = {
        {0, "hname", "RdapBtn"},   {0, "DonainComboBox", "RdapBtn"}, {0, "g_infoClick", "RdapBtn"},
        {0, "Memo1", "RdapBtn"},   {0, "SaveBtn", "hname"},          {0, "RzBitBtn2", "hname"},
        {0, "RzBitBtn3", "hname"}, {0, "RdapBtn", "hname"},          {0, "FindText", "hname"},
        {1, "Memo2", "RzBitBtn1"}, {1, "RzBitBtn1", "Memo2"},
    };
    for (const auto& desktop : desktops) {
        SCOPED_TRACE(desktop.name);
        QApplication::setPalette(desktop.palette);
        ASSERT_NO_FATAL_FAILURE(OpenActive());
        // "Save Results" takes the focus once there is a result, and the find bar once open.
        Memo().setPlainText(QStringLiteral("Domain Name: EXAMPLE.COM"));
        Find<QWidget>("FindBar").show();
        for (const auto& entry : controls) {
            SCOPED_TRACE(entry.control);
            Pages().setCurrentIndex(entry.page);
            QWidget& control = Find<QWidget>(entry.control);
            const int line = 2 * (control.width() + control.height()) *
                             static_cast<int>(Form1().devicePixelRatio());
            EXPECT_GE(MarkedPixels(control, Find<QWidget>(entry.other)), line);
        }
        Close();
    }
}

}  // namespace
