#pragma once

#include <QObject>

class QFocusFrame;
class QWidget;

namespace quenbrook::ui {

// A ring in the window's text colour round whichever control of `window` has the keyboard
// focus. The desktop's style marks the focus of some controls faintly or not at all (Fusion
// draws nothing on tool buttons and text areas, and a thin accent on a plain field), and a
// keyboard user must see where the keys go, on a light desktop and a dark one alike. Owned by
// the window.
class FocusMark : public QObject {
    Q_OBJECT

public:
    explicit FocusMark(QWidget& window);

private:
    void Follow(QWidget* focused);

    QWidget& window_;
    QFocusFrame* frame_;
};

}  // namespace quenbrook::ui
