#pragma once

#include <QTabWidget>

class QKeyEvent;

namespace quenbrook::ui {

// The window's pages. They change through their tabs and the buttons that lead from one page
// to the other only: the tab widget's own page keys (Ctrl+Tab, Ctrl+Shift+Tab, Ctrl+PageUp,
// Ctrl+PageDown) pass on unused.
class PageControl : public QTabWidget {
    Q_OBJECT

public:
    explicit PageControl(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace quenbrook::ui
