// Every caption of a fixed-size control fits its control's width, with Tahoma where the system
// has it and with the face the windows fall back on where it has not.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>

#include <string>

#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "look/Fonts.h"
#include "route/LookupSettings.h"

namespace {

// The caption's width in `family` at the control's own size, weight and style.
int AdvanceIn(const QWidget& control, const QString& text, const QString& family) {
    QFont font = control.font();
    font.setFamilies({family});
    EXPECT_EQ(QFontInfo(font).family(), family) << "the system lacks " << family.toStdString();
    return QFontMetrics(font).horizontalAdvance(text);
}

void ExpectCaptionsFit(const QWidget& window, int& checked) {
    const QString faces[] = {QStringLiteral("Tahoma"),
                             QString::fromLatin1(quenbrook::ui::kFallbackFamily)};
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        QString caption;
        if (const auto* label = qobject_cast<const QLabel*>(control)) {
            caption = label->text();
        } else if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
            caption = button->text();
        }
        if (caption.isEmpty()) {
            continue;
        }
        ++checked;
        const int room = control->contentsRect().width();
        // The face the control is drawn with here, besides the two it may get elsewhere.
        const QString inUse = QFontInfo(control->font()).family();
        for (const QString& family : {faces[0], faces[1], inUse}) {
            EXPECT_LE(AdvanceIn(*control, caption, family), room)
                << control->objectName().toStdString() << " \"" << caption.toStdString() << "\" in "
                << family.toStdString();
        }
    }
}

TEST(CaptionFitTest, EveryCaptionFitsItsControlInEitherFace) {
    quenbrook::ui::LoadFonts();
    TForm2 form2;
    TForm1 form1(form2, {quenbrook::test::SettingsForPort(quenbrook::test::RefusedPort()), {}, {}});
    int checked = 0;
    ExpectCaptionsFit(form1, checked);
    ExpectCaptionsFit(form2, checked);
    // Labels and buttons of both pages and of the expiry dialog, not an empty search.
    EXPECT_GE(checked, 15);
}

}  // namespace
