#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "lookup/LookupProgress.h"

class QFontMetrics;
class QLabel;
class QProgressBar;
class QPushButton;

namespace quenbrook::ui {

// "Looking up host...", "Connecting to host...", "Asking host...",
// "Receiving from host: 12.4 KB".
QString BusyText(const quenbrook::LookupProgress& progress);
// The same within `width` pixels of `metrics`: the host is shortened in its middle, so that the
// phase, the size and its unit always show.
QString FittedBusyText(const quenbrook::LookupProgress& progress, const QFontMetrics& metrics,
                       int width);
// "Showing the answer: 40%".
QString FillingText(qint64 filled, qint64 total);
// "Showing the answer: 40%. Press again once it is in."
QString RefusedWhileFillingText(const QString& filling);

// Shown while a lookup waits or its answer goes in: a running bar, what the exchange is doing, and
// a way to stop it.
class BusyStrip : public QWidget {
    Q_OBJECT

public:
    explicit BusyStrip(QWidget* parent = nullptr);

    void ShowProgress(const quenbrook::LookupProgress& progress);
    // The answer has arrived and goes into the result area; there is nothing left to stop.
    void ShowFilling(qint64 filled, qint64 total);
    // A press while the answer goes in was refused: the strip says so until the next lookup.
    void ShowRefusedWhileFilling();

    QLabel* Line() const { return line_; }
    QPushButton* StopButton() const { return stop_; }

signals:
    void stopRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitLine();

    // What the line tells, kept whole for fitting it again and for screen readers.
    std::optional<quenbrook::LookupProgress> progress_;
    QProgressBar* bar_;
    QLabel* line_;
    QPushButton* stop_;
    QString filling_;
    bool refused_ = false;
};

}  // namespace quenbrook::ui
