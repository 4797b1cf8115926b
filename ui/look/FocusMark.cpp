#include "look/FocusMark.h"

#include <QApplication>
#include <QFocusFrame>
#include <QWidget>

namespace quenbrook::ui {

FocusMark::FocusMark(QWidget& window)
    : QObject(&window), window_(window), frame_(new QFocusFrame(&window)) {
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget* /*before*/, QWidget* now) { Follow(now); });
}

void FocusMark::Follow(QWidget* focused) {
    // The frame sits beside the control, in its parent; popups and other windows have none.
    frame_->setWidget(focused != nullptr && focused->window() == &window_ ? focused : nullptr);
}

}  // namespace quenbrook::ui
