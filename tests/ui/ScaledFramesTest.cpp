// Every frame of the windows' layout is drawn at the scales desktops offer, fractional ones
// included, where a line one pixel wide at 100 % falls between device pixels.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QTabWidget>
#include <QWidget>

#include <cmath>
#include <string>
#include <vector>

#include "CommonestColour.h"
#include "LoopbackSettings.h"
#include "LoopbackWhoisServer.h"
#include "Unit1.h"
#include "Unit2.h"
#include "route/LookupSettings.h"

namespace {

// The window as a desktop at `factor` shows it: every widget painted at that device pixel ratio.
QImage RenderAt(QWidget& window, double factor) {
    QImage image(QSize(static_cast<int>(std::ceil(window.width() * factor)),
                       static_cast<int>(std::ceil(window.height() * factor))),
                 QImage::Format_RGB32);
    image.setDevicePixelRatio(factor);
    image.fill(Qt::magenta);
    window.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}

enum class Edge { Left, Top, Right, Bottom };

const char* EdgeName(Edge edge) {
    switch (edge) {
        case Edge::Left:
            return "left";
        case Edge::Top:
            return "top";
        case Edge::Right:
            return "right";
        case Edge::Bottom:
            return "bottom";
    }
    return "?";
}

// The pixels of the line `inward` device pixels inside the edge (outside if negative), along its
// middle part: the corners are where the neighbouring lines meet.
std::vector<QColor> LineAt(const QImage& image, const QRectF& frame, Edge edge, int inward) {
    std::vector<QColor> pixels;
    const bool vertical = edge == Edge::Left || edge == Edge::Right;
    const double from = (vertical ? frame.top() : frame.left()) + 4;
    const double to = (vertical ? frame.bottom() : frame.right()) - 4;
    int across = 0;
    switch (edge) {
        case Edge::Left:
            across = static_cast<int>(std::floor(frame.left())) + inward;
            break;
        case Edge::Top:
            across = static_cast<int>(std::floor(frame.top())) + inward;
            break;
        case Edge::Right:
            across = static_cast<int>(std::ceil(frame.right())) - 1 - inward;
            break;
        case Edge::Bottom:
            across = static_cast<int>(std::ceil(frame.bottom())) - 1 - inward;
            break;
    }
    for (int along = static_cast<int>(from); along < static_cast<int>(to); ++along) {
        pixels.push_back(vertical ? image.pixelColor(across, along)
                                  : image.pixelColor(along, across));
    }
    return pixels;
}

int Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// The colours at 100 % of the frame's line and of what lies on either side of it.
struct Shades {
    QColor line;
    QColor inside;
    QColor outside;
};

// Nearer the line's colour than either side's: a line drawn, if antialiased, over more than half
// of the pixel.
bool OfTheLine(const QColor& pixel, const Shades& shades) {
    const int toLine = Distance(pixel, shades.line);
    return toLine < Distance(pixel, shades.inside) && toLine < Distance(pixel, shades.outside);
}

// A line near the edge, at most a device pixel (and the line's own width) away from where the
// logical line lies, whose pixels nearly all have the frame's colour.
bool HasLine(const QImage& image, const QRectF& frame, Edge edge, const Shades& shades,
             double factor) {
    const int reach = static_cast<int>(std::ceil(factor));
    for (int inward = -1; inward <= reach; ++inward) {
        const std::vector<QColor> line = LineAt(image, frame, edge, inward);
        int matching = 0;
        for (const QColor& pixel : line) {
            matching += OfTheLine(pixel, shades) ? 1 : 0;
        }
        if (matching * 10 >= static_cast<int>(line.size()) * 9) {
            return true;
        }
    }
    return false;
}

QRectF DeviceRect(const QWidget& frame, const QWidget& window, double factor) {
    const QRect logical(frame.mapTo(&window, QPoint(0, 0)), frame.size());
    return {logical.x() * factor, logical.y() * factor, logical.width() * factor,
            logical.height() * factor};
}

struct Page {
    const char* page;
    std::vector<const char*> frames;
};

TEST(ScaledFramesTest, EveryFrameIsDrawnAtEveryScale) {
    TForm2 form2;
    TForm1 form1(form2, {quenbrook::test::SettingsForPort(quenbrook::test::RefusedPort()), {}, {}});
    auto* pages = form1.findChild<QTabWidget*>("RzPageControl1");
    ASSERT_NE(pages, nullptr);
    const std::vector<Page> layout{
        {"TabSheet1", {"Panel1", "Panel2", "Memo1", "hname", "DonainComboBox"}},
        {"TabSheet2", {"FlatPanel1", "Memo2"}},
    };
    for (const Page& page : layout) {
        pages->setCurrentWidget(form1.findChild<QWidget*>(page.page));
        const QImage reference = RenderAt(form1, 1.0);
        for (const char* name : page.frames) {
            const auto* frame = form1.findChild<QWidget*>(name);
            ASSERT_NE(frame, nullptr) << name;
            for (const Edge edge : {Edge::Left, Edge::Top, Edge::Right, Edge::Bottom}) {
                // At 100 % the frame's line lies on the widget's outermost pixels.
                const QRectF at100 = DeviceRect(*frame, form1, 1.0);
                const Shades shades{
                    quenbrook::test::CommonestColour(LineAt(reference, at100, edge, 0)),
                    quenbrook::test::CommonestColour(LineAt(reference, at100, edge, 3)),
                    quenbrook::test::CommonestColour(LineAt(reference, at100, edge, -2))};
                ASSERT_NE(shades.line, shades.inside) << name << " " << EdgeName(edge);
                for (const double factor : {1.0, 1.25, 1.5, 1.75, 2.0}) {
                    const QImage image = RenderAt(form1, factor);
                    EXPECT_TRUE(
                        HasLine(image, DeviceRect(*frame, form1, factor), edge, shades, factor))
                        << name << " " << EdgeName(edge) << " edge, "
                        << shades.line.name().toStdString() << ", at " << factor * 100 << " %";
                }
            }
        }
    }
}

}  // namespace
