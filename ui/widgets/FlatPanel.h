#pragma once

#include <QFrame>

namespace quenbrook::ui {

// A flat panel in its parent's colour, outlined by a thin line in a darker shade.
class FlatPanel : public QFrame {
    Q_OBJECT

public:
    explicit FlatPanel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace quenbrook::ui
