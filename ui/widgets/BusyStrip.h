#pragma once

#include <QString>
#include <QWidget>

#include "rdap/RdapProgress.h"
#include "whois/WhoisProgress.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace quenbrook::ui {

// "Looking up host...", "Connecting to host...", "Receiving from host: 12.4 KB".
QString BusyText(const quenbrook::WhoisProgress& progress);
// "Asking rdap.example...", "Receiving from rdap.example: 3.1 KB".
QString BusyText(const quenbrook::RdapProgress& progress);
// "Showing the answer: 40%".
QString FillingText(qint64 filled, qint64 total);

// Shown while a lookup waits or its answer goes in: a running bar, what the exchange is doing, and
// a way to stop it.
class BusyStrip : public QWidget {
    Q_OBJECT

public:
    explicit BusyStrip(QWidget* parent = nullptr);

    void ShowProgress(const quenbrook::WhoisProgress& progress);
    void ShowProgress(const quenbrook::RdapProgress& progress);
    // The answer has arrived and goes into the result area; there is nothing left to stop.
    void ShowFilling(qint64 filled, qint64 total);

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
