#pragma once

#include <QWidget>

#include <optional>

#include "record/LifeChartLayout.h"
#include "record/LifeLine.h"

namespace quenbrook::ui {

// A name's life drawn as one bar: its registration from the creation date to the expiry, the
// phases after it, each labelled and filled with a pattern of its own, and today marked.
class LifeChart : public QWidget {
    Q_OBJECT

public:
    explicit LifeChart(QWidget* parent = nullptr);

    void ShowLine(const LifeLine& line);
    // Where the chart, at its present size, puts each phase and today. Only while it shows a line.
    LifeChartLayout Layout() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRectF Bar() const;
    // The width at which every label fits into its phase when each share of the bar is `spare`
    // times as wide as the widest label.
    int WidthFor(double spare) const;

    std::optional<LifeLine> line_;
};

}  // namespace quenbrook::ui
