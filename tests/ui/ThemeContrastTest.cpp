// Every caption of both windows reads on what is actually drawn behind it, on a light desktop
// and on a dark one: the colours the windows fix for themselves meet the desktop's own.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRect>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

#include "CommonestColour.h"
#include "DesktopPalettes.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "look/Contrast.h"
#include "route/LookupSettings.h"

namespace {

using quenbrook::ui::ContrastRatio;

QPalette LightDesktop() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// The desktop's palette for as long as it lives.
class DesktopPalette {
public:
    explicit DesktopPalette(const QPalette& palette) : before_(QApplication::palette()) {
        QApplication::setPalette(palette);
    }
    ~DesktopPalette() { QApplication::setPalette(before_); }
    DesktopPalette(const DesktopPalette&) = delete;
    DesktopPalette& operator=(const DesktopPalette&) = delete;

private:
    QPalette before_;
};

QColor Commonest(const QImage& image, const QRect& area) {
    std::vector<QColor> pixels;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            pixels.push_back(image.pixelColor(x, y));
        }
    }
    return quenbrook::test::CommonestColour(pixels);
}

// The contrast of a caption drawn in `area` with its background: the colour most of the area
// has, against the pixel that stands out most, the core of a glyph's stroke.
double CaptionContrast(const QImage& image, const QRect& area) {
    const QColor background = Commonest(image, area);
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            best = std::max(best, ContrastRatio(image.pixelColor(x, y), background));
        }
    }
    return best;
}

struct Caption {
    std::string name;
    QRect area;
};

QRect AreaIn(const QWidget& window, const QWidget& control, const QRect& local) {
    return {control.mapTo(&window, local.topLeft()), local.size()};
}

// What carries text on the page shown, each with the part of it where the text is drawn.
std::vector<Caption> CaptionsOf(const QWidget& window) {
    std::vector<Caption> captions;
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        if (!control->isVisibleTo(&window) || !control->isEnabled()) {
            continue;
        }
        const std::string name = control->objectName().toStdString();
        const QRect inner = control->rect().adjusted(3, 3, -3, -3);
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            if (!label->text().isEmpty()) {
                captions.push_back({name, AreaIn(window, *control, control->rect())});
            }
        } else if (qobject_cast<const QLineEdit*>(control) != nullptr ||
                   qobject_cast<const QComboBox*>(control) != nullptr ||
                   qobject_cast<const QPlainTextEdit*>(control) != nullptr) {
            captions.push_back({name, AreaIn(window, *control, inner)});
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            // The caption under the picture.
            const QRect under(3, button->height() - 20, button->width() - 6, 17);
            captions.push_back({name, AreaIn(window, *control, under)});
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(control)) {
            for (int tab = 0; tab < tabs->count(); ++tab) {
                captions.push_back(
                    {"tab " + tabs->tabText(tab).toStdString(),
                     AreaIn(window, *control, tabs->tabRect(tab).adjusted(4, 3, -4, -3))});
            }
        }
    }
    return captions;
}

void ExpectCaptionsRead(QWidget& window, const char* desktop, int& checked) {
    const QImage image = window.grab().toImage();
    for (const Caption& caption : CaptionsOf(window)) {
        ++checked;
        EXPECT_GE(CaptionContrast(image, caption.area), quenbrook::ui::kReadableContrast)
            << caption.name << " on the " << desktop << " desktop, in "
            << window.objectName().toStdString();
    }
}

TEST(ThemeContrastTest, EveryCaptionReadsOnALightAndOnADarkDesktop) {
    const std::pair<const char*, QPalette> desktops[] = {
        {"light", LightDesktop()}, {"dark", quenbrook::test::DarkDesktopPalette()}};
    for (const auto& [desktop, palette] : desktops) {
        const DesktopPalette theme(palette);
        TForm2 form2;
        TForm1 form1(form2,
                     {quenbrook::test::SettingsForPort(quenbrook::test::RefusedPort()), {}, {}});
        form1.findChild<QPlainTextEdit*>("Memo1")->setPlainText(
            QStringLiteral("Domain Name: EXAMPLE.COM\nRegistrar: Example Registrar, Inc."));
        auto* pages = form1.findChild<QTabWidget*>("RzPageControl1");
        ASSERT_NE(pages, nullptr);
        int checked = 0;
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            ExpectCaptionsRead(form1, desktop, checked);
        }
        ExpectCaptionsRead(form2, desktop, checked);
        // Both pages' labels, fields and buttons and the dialog's credit, not an empty search.
        EXPECT_GE(checked, 20) << desktop;
    }
}

}  // namespace
