#pragma once

#include <QToolButton>

namespace quenbrook::ui {

// A button with a 48 x 48 picture above its caption. Reached with Tab and pressed with Space,
// never by Enter. With autoRaise (set in the .ui) it is flat until the mouse is over it.
class PictureButton : public QToolButton {
    Q_OBJECT

public:
    explicit PictureButton(QWidget* parent = nullptr);
};

}  // namespace quenbrook::ui
