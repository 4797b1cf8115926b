#pragma once

#include <QObject>

class QEvent;
class QWidget;

namespace quenbrook::ui {

// Keeps a top-level window's frame in the middle of its screen's work area whenever the program
// shows it. A window manager frames a window only once it is on the screen, so the window is
// centred as it is shown and once more when it is first exposed, by which time its frame is
// known. Owned by the window.
class CentredWindow : public QObject {
    Q_OBJECT

public:
    explicit CentredWindow(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    bool awaitingFrame_ = false;
};

}  // namespace quenbrook::ui
