/*
 * Builds the lookup's progress line and the strip that shows it. ShowProgress stores the progress,
 * and FitLine shortens the host to the strip's width, again on each resize. ShowFilling drops the
 * stored progress, so a resize leaves the filling text alone, and disables Stop.
 * ShowRefusedWhileFilling appends the retry hint, which stays until ShowProgress clears refused_.
 */
#include "widgets/BusyStrip.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>

namespace quenbrook::ui {

namespace {

QString SizeText(std::uint64_t bytes) {
    constexpr double kKilo = 1024.0;
    // Below 1024 bytes the count shows exactly, as in "1023 B".
    if (bytes < 1024) {
        return QStringLiteral("%1 B").arg(bytes);
    }
    const double kilobytes = static_cast<double>(bytes) / kKilo;
    // Decide on the rounded figure, so that just under a megabyte never reads "1024.0 KB".
    if (std::round(kilobytes * 10.0) < kKilo * 10.0) {
        return QStringLiteral("%1 KB").arg(kilobytes, 0, 'f', 1);
    }
    // For example, 1048525 bytes is 1023.95 KB, which rounds to 10240 tenths and so shows as "1.0
    // MB".
    return QStringLiteral("%1 MB").arg(kilobytes / kKilo, 0, 'f', 1);
}

}  // namespace

namespace {

// The line with %1 where the host goes.
QString BusyPattern(const quenbrook::LookupProgress& progress) {
    // Only Receiving carries the byte count, added outside the %1, so the host fills the only
    // placeholder.
    switch (progress.phase) {
        case quenbrook::LookupPhase::Resolving:
            return QStringLiteral("Looking up %1...");
        case quenbrook::LookupPhase::Connecting:
            return QStringLiteral("Connecting to %1...");
        case quenbrook::LookupPhase::Asking:
            return QStringLiteral("Asking %1...");
        case quenbrook::LookupPhase::Receiving:
            return QStringLiteral("Receiving from %1: ") + SizeText(progress.bytesReceived);
    }
    // Reached only by a phase value outside the four cases, which then shows the host alone.
    return QStringLiteral("%1");
}

}  // namespace

QString BusyText(const quenbrook::LookupProgress& progress) {
    return BusyPattern(progress).arg(QString::fromLatin1(progress.host));
}

QString FittedBusyText(const quenbrook::LookupProgress& progress, const QFontMetrics& metrics,
                       int width) {
    const QString pattern = BusyPattern(progress);
    // The pattern's width with an empty host is the room the host must leave. At a width of 300
    // with 120 taken, the host gets 180 pixels, and never less than zero.
    const int rest = metrics.horizontalAdvance(pattern.arg(QString()));
    return pattern.arg(metrics.elidedText(QString::fromLatin1(progress.host), Qt::ElideMiddle,
                                          std::max(0, width - rest)));
}

QString FillingText(qint64 filled, qint64 total) {
    // A zero or negative total reads as 100%, which also keeps the division defined.
    const qint64 percent = total > 0 ? filled * 100 / total : 100;
    return QStringLiteral("Showing the answer: %1%").arg(percent);
}

QString RefusedWhileFillingText(const QString& filling) {
    return filling + QStringLiteral(". Press again once it is in.");
}

BusyStrip::BusyStrip(QWidget* parent)
    : QWidget(parent),
      bar_(new QProgressBar(this)),
      line_(new QLabel(this)),
      stop_(new QPushButton(QStringLiteral("Stop"), this)) {
    bar_->setObjectName(QStringLiteral("busyBar"));
    // A range of 0 to 0 makes the bar run without a position, since no total is known.
    bar_->setRange(0, 0);
    bar_->setTextVisible(false);
    bar_->setFixedHeight(12);

    line_->setObjectName(QStringLiteral("busyLine"));
    // The host may come from a server's answer: never read as markup or a link.
    line_->setTextFormat(Qt::PlainText);
    // A long host name is shortened (FitLine) rather than widening the strip over its neighbours.
    line_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    stop_->setObjectName(QStringLiteral("busyStop"));
    // With both flags off, Enter in a dialog never presses Stop.
    stop_->setAutoDefault(false);
    stop_->setDefault(false);
    connect(stop_, &QPushButton::clicked, this, &BusyStrip::stopRequested);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(8);
    layout->setVerticalSpacing(4);
    layout->addWidget(line_, 0, 0, 1, 2);
    layout->addWidget(bar_, 1, 0);
    layout->addWidget(stop_, 1, 1);
    // The bar takes the spare width, and the line spans both columns above it.
    layout->setColumnStretch(0, 1);
}

void BusyStrip::ShowProgress(const quenbrook::LookupProgress& progress) {
    refused_ = false;
    stop_->setEnabled(true);
    progress_ = progress;
    FitLine();
}

void BusyStrip::ShowFilling(qint64 filled, qint64 total) {
    stop_->setEnabled(false);
    // With no stored progress, FitLine on a later resize no longer overwrites this text.
    progress_.reset();
    filling_ = FillingText(filled, total);
    line_->setText(refused_ ? RefusedWhileFillingText(filling_) : filling_);
    // Drops the progress name that FitLine set.
    line_->setAccessibleName(QString());
}

void BusyStrip::ShowRefusedWhileFilling() {
    refused_ = true;
    line_->setText(RefusedWhileFillingText(filling_));
}

void BusyStrip::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FitLine();
}

void BusyStrip::FitLine() {
    if (!progress_) {
        return;
    }
    // The line spans the strip, whose width is known before its layout has placed the line.
    line_->setText(FittedBusyText(*progress_, line_->fontMetrics(), contentsRect().width()));
    line_->setAccessibleName(BusyText(*progress_));
}

}  // namespace quenbrook::ui
