// The chart of a name's life drawn at the scales desktops offer, on a light and a dark palette:
// today marked where the layout puts it, every phase labelled and patterned, and a description
// that says where today falls.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "CommonestColour.h"
#include "RenderedAt.h"
#include "record/LifeChart.h"
#include "record/LifeLine.h"

namespace {

using quenbrook::LifeLine;
using quenbrook::PhaseWords;
using quenbrook::TraceLifeLine;
using quenbrook::ui::LifeChart;
using quenbrook::ui::LifeChartLayout;
using std::chrono::days;
using std::chrono::sys_days;
using namespace std::chrono_literals;

// Both dates are fixed, and every line in these tests places today relative to kExpiry, so the
// described dates follow from it. For example, kExpiry minus 200 days is 2025-08-26.
const sys_days kCreated{2019y / std::chrono::March / 14};
const sys_days kExpiry{2026y / std::chrono::March / 14};

// The Fusion style's own palette keeps the compared colours independent of the desktop's style.
// The unique_ptr owns the style object and deletes it once the palette has been copied out.
QPalette LightPalette() {
    const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// This palette overrides exactly the five roles the checks below read (Window, WindowText, Base,
// Mid and Highlight) and keeps every other role from the light palette.
QPalette DarkPalette() {
    QPalette palette = LightPalette();
    palette.setColor(QPalette::Window, QColor(0x20, 0x21, 0x24));
    palette.setColor(QPalette::WindowText, QColor(0xe8, 0xea, 0xed));
    palette.setColor(QPalette::Base, QColor(0x2b, 0x2c, 0x2f));
    palette.setColor(QPalette::Mid, QColor(0x5f, 0x63, 0x68));
    palette.setColor(QPalette::Highlight, QColor(0x8a, 0xb4, 0xf8));
    return palette;
}

// This is the sum of the absolute red, green and blue differences, from 0 to 765, with alpha
// ignored. It decides whether a pixel is nearer the ink or the background.
int Distance(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

// toAlignedRect takes the smallest whole-pixel rectangle that covers the scaled one. For example,
// (15.6, 0, 4.5, 1.5) becomes x 15 to 21 and y 0 to 2, i.e. QRect(15, 0, 6, 2).
QRect DeviceRect(const QRectF& logical, double factor) {
    return QRectF(logical.x() * factor, logical.y() * factor, logical.width() * factor,
                  logical.height() * factor)
        .toAlignedRect();
}

std::vector<QColor> PixelsIn(const QImage& image, const QRect& area) {
    std::vector<QColor> pixels;
    // The area is clipped to the image first, so a strip that runs past the bottom or the sides
    // reads no pixel outside. An area wholly outside the image gives an empty vector.
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            pixels.push_back(image.pixelColor(x, y));
        }
    }
    return pixels;
}

// The columns of the image's row `y` painted exactly in `colour`.
std::set<int> ColumnsOf(const QImage& image, int y, const QColor& colour) {
    // Only exact equality counts, so antialiased edges blended with the background are left out of
    // the set.
    std::set<int> columns;
    for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) == colour) {
            columns.insert(x);
        }
    }
    return columns;
}

// The name goes into failure messages and into the names of saved pictures.
struct Scene {
    const char* name;
    LifeLine line;
};

// Today falls before expiry, in the grace span, at a stated redemption status, and with the last
// argument false. The description test shows that false turns the phase after expiry into
// "expired".
std::vector<Scene> Scenes() {
    return {
        {"grace", TraceLifeLine(kCreated, kExpiry, kExpiry + days(30), {}, true)},
        {"registered", TraceLifeLine(kCreated, kExpiry, kExpiry - days(200), {"ok"}, true)},
        {"stated",
         TraceLifeLine(kCreated, kExpiry, kExpiry + days(10), {"redemptionPeriod"}, true)},
        {"cctld", TraceLifeLine(kCreated, kExpiry, kExpiry + days(20), {}, false)},
    };
}

// Where to keep the renders for a person to look at, if anyone asked.
QString PictureFolder() {
    // When the variable is unset, the result is an empty string, and the test then saves no
    // pictures.
    const char* folder = std::getenv("QUENBROOK_LIFECHART_PICTURES");
    return folder == nullptr ? QString() : QString::fromLocal8Bit(folder);
}

// This renders 4 scenes on 2 palettes at 3 factors, 24 images in all, each checked for the
// background, today's mark, and every phase's label and fill.
TEST(LifeChartTest, TodayAndEveryPhaseAreDrawnAtEveryScaleOnEveryPalette) {
    const std::pair<const char*, QPalette> palettes[] = {{"light", LightPalette()},
                                                         {"dark", DarkPalette()}};
    const QString folder = PictureFolder();
    if (!folder.isEmpty()) {
        // The result of mkpath is not checked. A folder that cannot be made just leaves the saves
        // below without files.
        QDir().mkpath(folder);
    }
    for (const Scene& scene : Scenes()) {
        for (const auto& [paletteName, palette] : palettes) {
            LifeChart chart;
            chart.setPalette(palette);
            chart.ShowLine(scene.line);
            // The layout is computed at the preferred size. It is taken once in logical pixels and
            // reused for every factor, while only the image is scaled.
            chart.resize(chart.sizeHint());
            const LifeChartLayout layout = chart.Layout();
            // at() throws if todaySpan is out of range, so a bad index fails the test instead of
            // reading past the spans.
            const QRectF& todaySpan = layout.Spans().at(scene.line.todaySpan);
            ASSERT_GE(layout.TodayX(), todaySpan.left()) << scene.name;
            ASSERT_LE(layout.TodayX(), todaySpan.right()) << scene.name;
            const QColor ink = palette.color(QPalette::WindowText);
            const QColor mark = palette.color(QPalette::Highlight);
            for (const double factor : {1.0, 1.5, 2.0}) {
                const std::string where = std::string(scene.name) + ", " + paletteName + ", " +
                                          std::to_string(static_cast<int>(factor * 100)) + " %";
                const QImage image = quenbrook::test::RenderedAt(chart, factor);
                if (!folder.isEmpty()) {
                    image.save(folder + QStringLiteral("/%1-%2-%3.png")
                                            .arg(QString::fromUtf8(scene.name),
                                                 QString::fromUtf8(paletteName))
                                            .arg(static_cast<int>(factor * 100)));
                }
                // Pixel (1, 1) shows that the whole background is painted in the palette's Window
                // colour rather than left transparent.
                EXPECT_EQ(image.pixelColor(1, 1), palette.color(QPalette::Window)) << where;

                // Today's mark crosses the bar where the layout puts today, at most a device
                // pixel beside the three logical pixels it is wide.
                const QRectF bar = layout.Spans().front().united(layout.Spans().back());
                const std::set<int> marked =
                    ColumnsOf(image, static_cast<int>(bar.center().y() * factor), mark);
                ASSERT_FALSE(marked.empty()) << where;
                // Worked example: a TodayX of 100.6 gives todayX 100. At factor 1.5, marked
                // columns must then lie between floor(99 × 1.5) − 1 = 147 and ceil(102 × 1.5) + 1
                // = 154.
                const double todayX = std::floor(layout.TodayX());
                EXPECT_GE(*marked.begin(), std::floor((todayX - 1) * factor) - 1) << where;
                EXPECT_LE(*marked.rbegin(), std::ceil((todayX + 2) * factor) + 1) << where;
                // The mark must cover at least 2, 3 or 4 columns at factors 1, 1.5 and 2.
                EXPECT_GE(static_cast<int>(marked.size()), static_cast<int>(2 * factor)) << where;

                for (std::size_t i = 0; i < layout.Spans().size(); ++i) {
                    const QRectF& span = layout.Spans()[i];
                    const std::string phase =
                        where + ", " + std::string(PhaseWords(scene.line.spans[i].phase));
                    // A label under every phase: pixels nearer the ink than the background.
                    const QRectF under(span.left() + 3, span.bottom() + 1, span.width() - 6,
                                       chart.height() - span.bottom() - 1);
                    int inked = 0;
                    for (const QColor& pixel : PixelsIn(image, DeviceRect(under, factor))) {
                        inked +=
                            Distance(pixel, ink) < Distance(pixel, palette.color(QPalette::Window))
                                ? 1
                                : 0;
                    }
                    // More than 20 device pixels nearer the ink than the background count as a
                    // label.
                    EXPECT_GT(inked, 20) << phase;
                    // Inside the bar, away from today's mark, a phase is solid, patterned with
                    // ink, or empty: the pattern tells the phases apart without colour.
                    QRectF inside = span.adjusted(3, 3, -3, -3);
                    if (inside.contains(QPointF(todayX, inside.center().y()))) {
                        // Starting 4 pixels right of todayX clears the mark, which ends at todayX
                        // + 2. If this leaves no area, the assertion below stops the test.
                        inside.setLeft(todayX + 4);
                    }
                    const std::vector<QColor> fill = PixelsIn(image, DeviceRect(inside, factor));
                    ASSERT_FALSE(fill.empty()) << phase;
                    std::set<QRgb> colours;
                    for (const QColor& pixel : fill) {
                        colours.insert(pixel.rgb());
                    }
                    // Registered is judged by its commonest colour, so stray pixels are allowed.
                    // Released and Expired must be Base alone. Any other phase must show both Base
                    // and ink, with other colours allowed.
                    switch (scene.line.spans[i].phase) {
                        case quenbrook::LifePhase::Registered:
                            EXPECT_EQ(quenbrook::test::CommonestColour(fill).rgb(),
                                      palette.color(QPalette::Mid).rgb())
                                << phase;
                            break;
                        case quenbrook::LifePhase::Released:
                        case quenbrook::LifePhase::Expired:
                            EXPECT_EQ(colours, std::set<QRgb>{palette.color(QPalette::Base).rgb()})
                                << phase;
                            break;
                        default:
                            // A std::set holds each colour at most once, so each count is 0 or 1.
                            EXPECT_TRUE(colours.count(palette.color(QPalette::Base).rgb()) == 1 &&
                                        colours.count(ink.rgb()) == 1)
                                << phase;
                    }
                }
            }
        }
    }
}

// The mark's first column is compared with the 100 % render scaled by the factor. Its end is
// compared as an exclusive edge, so the width must scale too. For example, columns 100 to 102 at
// 100 % expect 150 and 154.5 at 150 %, within 2.
TEST(LifeChartTest, TheMarkScalesWithTheFactor) {
    LifeChart chart;
    chart.setPalette(LightPalette());
    chart.ShowLine(TraceLifeLine(kCreated, kExpiry, kExpiry + days(60), {}, true));
    chart.resize(chart.sizeHint());
    const QColor mark = chart.palette().color(QPalette::Highlight);
    // The middle of the first span is the bar's middle row, here in logical pixels.
    const double middle = chart.Layout().Spans().front().center().y();
    const std::set<int> at100 =
        ColumnsOf(quenbrook::test::RenderedAt(chart, 1.0), static_cast<int>(middle), mark);
    ASSERT_FALSE(at100.empty());
    for (const double factor : {1.5, 2.0}) {
        const std::set<int> scaled = ColumnsOf(quenbrook::test::RenderedAt(chart, factor),
                                               static_cast<int>(middle * factor), mark);
        ASSERT_FALSE(scaled.empty()) << factor;
        EXPECT_NEAR(*scaled.begin(), *at100.begin() * factor, 2) << factor;
        EXPECT_NEAR(*scaled.rbegin() + 1, (*at100.rbegin() + 1) * factor, 2) << factor;
    }
}

TEST(LifeChartTest, AChartNarrowerThanItsLabelsStillMarksToday) {
    LifeChart chart;
    chart.setPalette(DarkPalette());
    chart.ShowLine(TraceLifeLine(kCreated, kExpiry, kExpiry + days(20), {}, true));
    // At 60 logical pixels wide, the chart is narrower than its labels need, but the height stays
    // at the preferred one.
    chart.resize(60, chart.sizeHint().height());
    const QImage image = quenbrook::test::RenderedAt(chart, 1.0);
    const LifeChartLayout layout = chart.Layout();
    const std::set<int> marked = ColumnsOf(image, static_cast<int>(layout.Spans()[1].center().y()),
                                           chart.palette().color(QPalette::Highlight));
    ASSERT_FALSE(marked.empty());
    // The drawn mark must sit within 2 pixels of where the layout puts today, even at this width.
    EXPECT_LE(std::abs(*marked.begin() - static_cast<int>(layout.TodayX())), 2);
}

TEST(LifeChartTest, TheDescriptionSaysWhereTodayFalls) {
    // The words give today's date, the phase and the distance to expiry. A distance of 0 reads
    // "the day of its expiry" and 1 takes the singular "day". The "pendingDelete" status adds "as
    // its registry's status says".
    const struct {
        LifeLine line;
        const char* words;
    } cases[]{
        {TraceLifeLine(kCreated, kExpiry, kExpiry - days(200), {}, true),
         "Today, 2025-08-26, the name is registered, 200 days before its expiry on 2026-03-14."},
        {TraceLifeLine(kCreated, kExpiry, kExpiry, {}, true),
         "Today, 2026-03-14, the name is registered, the day of its expiry."},
        {TraceLifeLine(kCreated, kExpiry, kExpiry + days(1), {}, true),
         "Today, 2026-03-15, the name is in its auto-renew grace phase, 1 day after its expiry "
         "on 2026-03-14."},
        {TraceLifeLine(kCreated, kExpiry, kExpiry + days(46), {}, true),
         "Today, 2026-04-29, the name is in its redemption phase, 46 days after its expiry on "
         "2026-03-14."},
        {TraceLifeLine(kCreated, kExpiry, kExpiry + days(10), {"pendingDelete"}, true),
         "Today, 2026-03-24, the name is in its pending delete phase as its registry's status "
         "says, 10 days after its expiry on 2026-03-14."},
        {TraceLifeLine(kCreated, kExpiry, kExpiry + days(81), {}, true),
         "Today, 2026-06-03, the name is released, 81 days after its expiry on 2026-03-14."},
        {TraceLifeLine(kCreated, kExpiry, kExpiry + days(5), {}, false),
         "Today, 2026-03-19, the name is expired, 5 days after its expiry on 2026-03-14."},
    };
    for (const auto& c : cases) {
        LifeChart chart;
        // No palette or size is set, so the description is checked from the line alone.
        chart.ShowLine(c.line);
        EXPECT_EQ(chart.accessibleDescription().toStdString(), c.words);
    }
}

}  // namespace
