#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTextLayout>
#include <QWidget>

#include "hint/HintPlacement.h"

namespace quenbrook::ui {

// The application's hint popup: a flat white box with a black border, and an amber strip on
// the side facing the pointer whose arrow points at it. Never takes focus or mouse input.
class HintWindow final : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 700;
    static constexpr int kStripWidth = 15;
    static constexpr int kBorderWidth = 1;
    static QColor StripColour() { return {255, 210, 83}; }

    explicit HintWindow(QWidget* parent = nullptr);

    // Breaks the text at every CR, LF or CR LF and wraps it to fit kMaxWidth; the lines are
    // laid out here once, not on every paint, so that long hints cost nothing while shown.
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    int LineCount() const { return layout_.lineCount(); }

    // Places the strip on `stripSide` and aims the arrow at `pointer`, both in this window's
    // coordinates.
    void AimAt(HintSide stripSide, QPoint pointer);
    HintSide StripSide() const { return stripSide_; }
    QRect StripRect() const;
    QRect TextAreaRect() const;

    // Moves beside the pointer (global coordinates) inside `available` and shows itself.
    void ShowBeside(QPoint pointer, const QRect& available);

    QSize sizeHint() const override { return size_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
    QTextLayout layout_;
    QSize size_;
    HintSide stripSide_ = HintSide::Left;
    QPoint pointer_;
};

}  // namespace quenbrook::ui
