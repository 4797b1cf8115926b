#include "record/LifeChart.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QString>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

namespace quenbrook::ui {

namespace {

constexpr int kMargin = 8;

QString DateText(std::chrono::sys_days day) {
    const std::chrono::year_month_day date{day};
    return QStringLiteral("%1-%2-%3")
        .arg(static_cast<int>(date.year()), 4, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(date.month()), 2, 10, QLatin1Char('0'))
        .arg(static_cast<unsigned>(date.day()), 2, 10, QLatin1Char('0'));
}

QString Words(LifePhase phase) {
    const std::string_view words = PhaseWords(phase);
    return QString::fromUtf8(words.data(), static_cast<qsizetype>(words.size()));
}

QString DaysText(int count) {
    return count == 1 ? QStringLiteral("1 day") : QStringLiteral("%1 days").arg(count);
}

// What the second label line says of a phase's length.
QString LengthText(const PhaseSpan& span) {
    if (span.last) {
        return DaysText(static_cast<int>((*span.last - span.first).count()) + 1);
    }
    return span.phase == LifePhase::Released ? QStringLiteral("free to register")
                                             : QStringLiteral("no set end");
}

// `value` moved between `low` and `high`, or to `high` where a chart narrower than its labels
// leaves no room between them (which std::clamp does not allow).
double Within(double value, double low, double high) {
    return std::min(std::max(value, low), high);
}

constexpr std::array kEveryPhase{LifePhase::Registered, LifePhase::AutoRenewGrace,
                                 LifePhase::Redemption, LifePhase::PendingDelete,
                                 LifePhase::Released,   LifePhase::Expired};

// Each phase has a pattern of its own, so that no phase is told from another by colour alone.
Qt::BrushStyle PatternOf(LifePhase phase) {
    switch (phase) {
        case LifePhase::Registered:
            return Qt::SolidPattern;
        case LifePhase::AutoRenewGrace:
            return Qt::Dense6Pattern;
        case LifePhase::Redemption:
            return Qt::BDiagPattern;
        case LifePhase::PendingDelete:
            return Qt::DiagCrossPattern;
        case LifePhase::Released:
        case LifePhase::Expired:
            return Qt::NoBrush;
    }
    return Qt::NoBrush;
}

// Where today stands, in one sentence.
QString Description(const LifeLine& line) {
    const int toExpiry = line.DaysToExpiry();
    QString when;
    if (toExpiry > 0) {
        when = QStringLiteral("%1 before its expiry on %2")
                   .arg(DaysText(toExpiry), DateText(line.expiry));
    } else if (toExpiry == 0) {
        when = QStringLiteral("the day of its expiry");
    } else {
        when = QStringLiteral("%1 after its expiry on %2")
                   .arg(DaysText(-toExpiry), DateText(line.expiry));
    }
    const LifePhase phase = line.TodayPhase();
    const QString state = phase == LifePhase::Registered || phase == LifePhase::Released ||
                                  phase == LifePhase::Expired
                              ? QStringLiteral("is %1").arg(Words(phase))
                              : QStringLiteral("is in its %1 phase").arg(Words(phase));
    return QStringLiteral("Today, %1, the name %2%3, %4.")
        .arg(DateText(line.today), state,
             line.statedByRegistry ? QStringLiteral(" as its registry's status says") : QString(),
             when);
}

}  // namespace

LifeChart::LifeChart(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Life of the name"));
}

void LifeChart::ShowLine(const LifeLine& line) {
    line_ = line;
    setAccessibleDescription(Description(line));
    update();
}

int LifeChart::WidthFor(double spare) const {
    const QFontMetrics metrics(font());
    // Before it shows a line, the chart asks for the room of all of a gTLD's phases.
    const std::vector<PhaseSpan> spans =
        line_ ? line_->spans
              : TraceLifeLine(std::chrono::sys_days{}, std::chrono::sys_days{},
                              std::chrono::sys_days{}, {}, true)
                    .spans;
    int widest = 0;
    for (const LifePhase phase : kEveryPhase) {
        widest = std::max(widest, metrics.horizontalAdvance(Words(phase)));
        widest = std::max(widest, metrics.horizontalAdvance(LengthText({phase, {}, {}})));
    }
    widest = std::max(widest, metrics.horizontalAdvance(DaysText(99)));
    return kMargin * 2 +
           static_cast<int>(std::ceil((widest + 8) * spare * LifeChartLayout::Shares(spans)));
}

QSize LifeChart::sizeHint() const {
    const QFontMetrics metrics(font());
    return {WidthFor(1.25), kMargin * 2 + metrics.height() * 4 + 36};
}

QSize LifeChart::minimumSizeHint() const {
    return {WidthFor(1.0), sizeHint().height()};
}

// Under the row that names today: the bar, then a row of dates and two rows of phase labels.
QRectF LifeChart::Bar() const {
    const QFontMetrics metrics(font());
    const double top = kMargin + metrics.height() + 8;
    return {static_cast<double>(kMargin), top, static_cast<double>(width() - 2 * kMargin), 24.0};
}

LifeChartLayout LifeChart::Layout() const {
    return {*line_, Bar()};
}

void LifeChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    painter.fillRect(rect(), colours.window());
    if (!line_) {
        return;
    }
    const LifeLine& line = *line_;
    const QFontMetrics metrics(font());
    const QRectF bar = Bar();
    const LifeChartLayout layout = Layout();
    const QColor ink = colours.color(QPalette::WindowText);

    // Lines on whole logical pixels and without antialiasing land on whole device pixels at any
    // scale, so that no edge is smeared over two.
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < line.spans.size(); ++i) {
        const PhaseSpan& span = line.spans[i];
        const QRectF area = layout.Spans()[i].toAlignedRect();
        painter.fillRect(area, colours.base());
        const Qt::BrushStyle pattern = PatternOf(span.phase);
        if (pattern != Qt::NoBrush) {
            painter.fillRect(
                area,
                QBrush(pattern == Qt::SolidPattern ? colours.color(QPalette::Mid) : ink, pattern));
        }
        QPen edge(ink, 0);
        edge.setStyle(span.last ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(edge);
        painter.drawRect(area.adjusted(0, 0, -1, -1));

        // The phase's name and, where it is known, its length, under the dates row.
        const double labelTop = bar.bottom() + 4 + metrics.height();
        const QRectF label(area.left() + 2, labelTop, area.width() - 4, metrics.height() * 2);
        const QString length = LengthText(span);
        painter.setPen(ink);
        painter.drawText(
            label, Qt::AlignHCenter | Qt::AlignTop,
            metrics.elidedText(Words(span.phase), Qt::ElideRight, static_cast<int>(label.width())) +
                QLatin1Char('\n') +
                metrics.elidedText(length, Qt::ElideRight, static_cast<int>(label.width())));
    }

    // The creation date under the bar's start, and under the registration's end the expiry, or
    // the day the registry ended it.
    const double datesTop = bar.bottom() + 2;
    painter.setPen(ink);
    painter.drawText(QRectF(bar.left(), datesTop, bar.width() / 2, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, DateText(line.created));
    const PhaseSpan& registered = line.spans.front();
    const QString ended = registered.last && *registered.last == line.expiry
                              ? QStringLiteral("expiry %1").arg(DateText(line.expiry))
                              : QStringLiteral("ended %1").arg(DateText(*registered.last));
    const double endedWidth = metrics.horizontalAdvance(ended) + 2;
    const double endedLeft =
        Within(layout.ExpiryX() - endedWidth / 2,
               bar.left() + metrics.horizontalAdvance(DateText(line.created)) + 12,
               bar.right() - endedWidth);
    painter.drawText(QRectF(endedLeft, datesTop, endedWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, ended);

    // Today: a line through the bar, ending at its bottom so that it crosses no date, in the
    // selection colour and edged in the base colour so that it stands out of every pattern; its
    // date above it.
    const QColor mark = colours.color(QPalette::Highlight);
    const double todayX = std::floor(layout.TodayX());
    painter.fillRect(QRectF(todayX - 2, bar.top() - 6, 5, bar.height() + 6), colours.base());
    painter.fillRect(QRectF(todayX - 1, bar.top() - 6, 3, bar.height() + 6), mark);
    const QString today = QStringLiteral("today %1").arg(DateText(line.today));
    const double todayWidth = metrics.horizontalAdvance(today) + 2;
    const double todayLeft = Within(todayX - todayWidth / 2, bar.left(), bar.right() - todayWidth);
    painter.setPen(ink);
    painter.drawText(QRectF(todayLeft, kMargin, todayWidth, metrics.height()),
                     Qt::AlignLeft | Qt::AlignTop, today);
}

}  // namespace quenbrook::ui
