#pragma once

#include <QString>
#include <QWidget>

#include "WhoisProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quenbrook::ui {

// "Looking up host...", "Connecting to host...", "Receiving from host: 12.4 KB".
QString BusyText(const quenbrook::WhoisProgress& progress);

// Shown while a lookup waits: a running bar, what the exchange is doing, and a way to stop it.
class BusyStrip : public QWidget {
    Q_OBJECT

public:
    explicit BusyStrip(QWidget* parent = nullptr);

    void ShowProgress(const quenbrook::WhoisProgress& progress);

    QLabel* Line() const { return line_; }
    QPushButton* StopButton() const { return stop_; }

signals:
    void stopRequested();

private:
    QProgressBar* bar_;
    QLabel* line_;
    QPushButton* stop_;
};

}  // namespace quenbrook::ui
