/*
 * Draws the hint popup and sizes it to its text. SetText lays the text out once into layout_ and
 * fixes size_. ShowBeside asks PlaceHint for a position, records the strip side and arrow target
 * through AimAt, and shows the window. paintEvent fills the border, text area and strip, draws the
 * arrow and replays the stored layout. Placement uses size_, so SetText comes first.
 */
#include "hint/HintWindow.h"

#include <QFont>
#include <QPainter>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace quenbrook::ui {
namespace {

constexpr int kPaddingX = 5;
constexpr int kPaddingY = 3;
// The widest text that fits kMaxWidth: 700 - 2 * 1 - 15 - 2 * 5 = 673 pixels.
constexpr int kTextWidthLimit =
    HintWindow::kMaxWidth - 2 * HintWindow::kBorderWidth - HintWindow::kStripWidth - 2 * kPaddingX;
// The arrow is a filled triangle kArrowLength columns long and 2 * kArrowHalfHeight + 1 rows
// tall at its base.
constexpr int kArrowLength = 5;
constexpr int kArrowHalfHeight = 4;
constexpr int kArrowMargin = 2;

// QTextLayout takes U+2028 as a forced break; an empty line between two of them stays.
QString WithLineSeparators(QString text) {
    // CR LF is replaced first, so the pair becomes one break rather than two.
    text.replace(QStringLiteral("\r\n"), QString(QChar::LineSeparator));
    text.replace(QChar('\r'), QChar::LineSeparator);
    text.replace(QChar('\n'), QChar::LineSeparator);
    return text;
}

QFont HintFont() {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    return font;
}

}  // namespace

HintWindow::HintWindow(QWidget* parent)
    : QWidget(parent, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput |
                          Qt::WindowDoesNotAcceptFocus) {
    // Showing must not take activation from the hinted window, and closing the hint must not count
    // towards quitting the application.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_QuitOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setFont(HintFont());
    // Gives the window its minimum size before any text arrives.
    SetText(QString());
}

void HintWindow::SetText(const QString& text) {
    text_ = text;
    layout_.clearLayout();
    layout_.setFont(font());
    layout_.setText(WithLineSeparators(text));
    QTextOption option;
    // A word longer than the limit is broken inside instead of overflowing.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout_.setTextOption(option);

    qreal height = 0;
    qreal width = 0;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(kTextWidthLimit);
        line.setPosition(QPointF(0, height));
        height += line.height();
        // The box takes the widest line's natural width rather than the limit, so short hints stay
        // narrow.
        width = std::max(width, line.naturalTextWidth());
    }
    layout_.endLayout();

    const int textWidth = std::min(kTextWidthLimit, static_cast<int>(std::ceil(width)));
    // Room for the arrow and its margins in the strip, even for a one-line hint.
    const int minTextHeight = 2 * (kArrowHalfHeight + kArrowMargin) + 1 - 2 * kPaddingY;
    const int textHeight = std::max(minTextHeight, static_cast<int>(std::ceil(height)));
    size_ = QSize(2 * kBorderWidth + kStripWidth + 2 * kPaddingX + textWidth,
                  2 * kBorderWidth + 2 * kPaddingY + textHeight);
    resize(size_);
    update();
}

void HintWindow::AimAt(HintSide stripSide, QPoint pointer) {
    stripSide_ = stripSide;
    pointer_ = pointer;
    update();
}

QRect HintWindow::StripRect() const {
    const QRect inner = rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
    // On the right, the strip's last column is inner.right(), hence the + 1.
    const int left = stripSide_ == HintSide::Left ? inner.left() : inner.right() - kStripWidth + 1;
    return {left, inner.top(), kStripWidth, inner.height()};
}

QRect HintWindow::TextAreaRect() const {
    const QRect inner = rect().adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
    return stripSide_ == HintSide::Left ? inner.adjusted(kStripWidth, 0, 0, 0)
                                        : inner.adjusted(0, 0, -kStripWidth, 0);
}

void HintWindow::ShowBeside(QPoint pointer, const QRect& available) {
    const HintPlacement placement = PlaceHint(pointer, size_, available);
    AimAt(placement.stripSide, placement.pointer);
    setGeometry(placement.geometry);
    show();
}

void HintWindow::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    const QRect strip = StripRect();
    const QRect textArea = TextAreaRect();
    painter.fillRect(textArea, Qt::white);
    painter.fillRect(strip, StripColour());

    // Drawn column by column so that the triangle stays crisp without antialiasing.
    const int reach = kArrowHalfHeight + kArrowMargin;
    // The tip is clamped so that the tallest arrow column and its margin stay inside the strip,
    // however far above or below it the pointer lies.
    const int tipY = std::max(strip.top() + reach, std::min(pointer_.y(), strip.bottom() - reach));
    // (15 - 5) / 2 = 5 columns lie between the strip's edge and the tip.
    const int inset = (kStripWidth - kArrowLength) / 2;
    const bool pointsLeft = stripSide_ == HintSide::Left;
    const int tipX = pointsLeft ? strip.left() + inset : strip.right() - inset;
    for (int column = 0; column < kArrowLength; ++column) {
        const int x = pointsLeft ? tipX + column : tipX - column;
        // Column c is 2c + 1 pixels tall and centred on tipY; the last column, c = 4, spans 9
        // rows, the base height.
        painter.fillRect(x, tipY - column, 1, 2 * column + 1, Qt::black);
    }

    painter.setPen(Qt::black);
    layout_.draw(&painter, textArea.topLeft() + QPoint(kPaddingX, kPaddingY));
}

}  // namespace quenbrook::ui
