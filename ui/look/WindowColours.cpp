#include "look/WindowColours.h"

#include <QLabel>
#include <QPalette>
#include <QTabBar>
#include <QWidget>

#include "look/Contrast.h"

namespace quenbrook::ui {

namespace {

// Labels are drawn straight on the face; a label that sets its own palette fixes its text colour.
bool LabelsReadOn(const QWidget& window, const QColor& face) {
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (label->testAttribute(Qt::WA_SetPalette) &&
            ContrastRatio(label->palette().color(QPalette::WindowText), face) < kReadableContrast) {
            return false;
        }
    }
    return true;
}

}  // namespace

void PaintOnReadableFace(QWidget& window) {
    QPalette colours = window.palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::Button));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ButtonText));
    if (!LabelsReadOn(window, colours.color(QPalette::Window))) {
        colours = QPalette(kLightFace);
    }
    window.setPalette(colours);
    // A tab bar with a style sheet of its own takes the application's colours, not its window's.
    for (QTabBar* tabs : window.findChildren<QTabBar*>()) {
        tabs->setPalette(colours);
    }
}

QColor AccentOnFace(const QWidget& window) {
    const QPalette& colours = window.palette();
    return ReadableOn(colours.color(QPalette::Active, QPalette::Highlight),
                      colours.color(QPalette::Window));
}

}  // namespace quenbrook::ui
