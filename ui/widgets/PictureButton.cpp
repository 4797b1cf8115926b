#include "widgets/PictureButton.h"

namespace quenbrook::ui {

PictureButton::PictureButton(QWidget* parent) : QToolButton(parent) {
    setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    setIconSize(QSize(48, 48));
    // Tab and a click both give it focus; Space presses it. A tool button is never a dialog's
    // default, so Enter elsewhere in the window never presses it.
    setFocusPolicy(Qt::StrongFocus);
}

}  // namespace quenbrook::ui
