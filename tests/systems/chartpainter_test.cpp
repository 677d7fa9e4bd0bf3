// SPDX-License-Identifier: GPL-2.0-or-later
#include "chart_pixels.h"
#include "systems/chartpainter.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>

namespace {

using namespace chart_pixels;
using systems::ChartDescription;
using systems::ChartText;
using systems::DataPoint;
using systems::MarkerShape;

// Markers are compared through rgb(), which masks off alpha. Only the colour channels of this
// value matter.
const QColor Blue(0x44, 0x72, 0xC4);
// There is no alpha byte here, to match rgb(), which drops alpha.
constexpr QRgb kWhite = 0xFFFFFF;

// A small white chart on which day d and v km/s fall on column 50 + d, row 100 - v.
ChartDescription emptyChart() {
    ChartDescription c;
    c.size = QSize(300, 200);
    c.background = Qt::white;
    // With this scale, the plot rectangle spans days 0 to 200. It covers +80 km/s at row 20 down
    // to -80 km/s at row 180.
    c.scale = {50.0, 100.0, 1.0, 1.0};
    c.plot = QRect(QPoint(50, 20), QPoint(250, 180));
    // This is the default marker: a blue disc 7 pixels wide.
    c.pointStyle = {MarkerShape::Disc, Blue, 7};
    return c;
}

// This counts non-white pixels along a line of `n` steps of (dx, dy) from (x0, y0). The threshold
// is 0, so even a faint antialiased fringe counts as ink.
int inkCount(const QImage& image, int x0, int y0, int dx, int dy, int n) {
    int count = 0;
    for (int i = 0; i < n; ++i)
        count += differs(rgb(image, x0 + i * dx, y0 + i * dy), kWhite, 0) ? 1 : 0;
    return count;
}

TEST(ChartPainter, PictureHasTheDescribedSizeOpaqueFormatAndBackground) {
    ChartDescription c = emptyChart();
    c.background = QColor(0xE9, 0xE9, 0xE9);
    const QImage image = systems::paintChart(c);
    EXPECT_EQ(image.size(), QSize(300, 200));
    EXPECT_EQ(image.format(), QImage::Format_RGB32);
    // pixel() reports alpha too. 0xFF in front shows the RGB32 picture is opaque everywhere.
    EXPECT_EQ(image.pixel(0, 0), 0xFFE9E9E9u);
    EXPECT_EQ(image.pixel(299, 199), 0xFFE9E9E9u);
}

TEST(ChartPainter, PicturesOwnTheirPixels) {
    ChartDescription c = emptyChart();
    // A point at day 100 and 0 km/s falls on column 150, row 100. Its uncertainty of 0.1 is far
    // too small for an error bar.
    const std::array points{DataPoint{100.0, 0.0, 0.1, false}};
    c.points = points;
    QImage kept;
    {
        const QImage painted = systems::paintChart(c);
        // `painted` is destroyed at the end of the block. `kept` must still hold the full picture
        // afterwards.
        kept = painted;
    }
    EXPECT_EQ(kept, systems::paintChart(c)) << "a copy outlives the picture it came from";
    QImage changed = kept;
    // Qt images are implicitly shared. Writing detaches `changed`, and `kept` must keep the blue
    // disc centre at (150, 100).
    changed.setPixel(150, 100, 0xFFFF0000u);
    EXPECT_EQ(rgb(kept, 150, 100), rgb(Blue)) << "writing to a copy leaves the original alone";
    // A default description has no size, and painting it yields a null image rather than an empty
    // picture.
    EXPECT_TRUE(systems::paintChart(ChartDescription{}).isNull());
}

TEST(ChartPainter, DiscsAreSoftEdgedAndAsWideAsTheStyleSays) {
    for (const int size : {7, 9}) {
        SCOPED_TRACE(size);
        ChartDescription c = emptyChart();
        const std::array points{DataPoint{100.0, 0.0, 0.1, false}};
        c.points = points;
        c.pointStyle.size = size;
        const QImage image = systems::paintChart(c);
        // Centred on column 150, row 100.
        EXPECT_EQ(rgb(image, 150, 100), rgb(Blue));
        // Exactly `size` touched pixels across and down through the centre. For size 7, that is
        // columns 147 to 153.
        EXPECT_EQ(inkCount(image, 140, 100, 1, 0, 21), size);
        EXPECT_EQ(inkCount(image, 150, 90, 0, 1, 21), size);
        // size / 2 rounds down. The outermost pixel is column 147 for size 7 and column 146 for
        // size 9, and the next one out must stay white.
        const int edge = 150 - size / 2;
        EXPECT_NE(rgb(image, edge, 100), rgb(Blue)) << "edge pixels are blended, not hard";
        EXPECT_NE(rgb(image, edge, 100), kWhite);
        EXPECT_EQ(rgb(image, edge - 1, 100), kWhite);
    }
}

// Each stroke is two pixels thick, on rows 99 and 100 and on columns 149 and 150. Each is 12
// pixels long, and nothing reaches past the arm thickness.
TEST(ChartPainter, PlusSignsHaveTwoPixelStrokesTwelvePixelsAcross) {
    ChartDescription c = emptyChart();
    const std::array points{DataPoint{100.0, 0.0, 10.0, false}};
    c.points = points;
    c.pointStyle = {MarkerShape::Plus, Qt::black, 12};
    const QImage image = systems::paintChart(c);
    EXPECT_EQ(rgb(image, 150, 100), 0u);
    for (const int row : {99, 100})
        EXPECT_EQ(inkCount(image, 140, row, 1, 0, 20), 12) << row;
    for (const int column : {149, 150})
        EXPECT_EQ(inkCount(image, column, 90, 0, 1, 20), 12) << column;
    EXPECT_EQ(inkCount(image, 140, 98, 1, 0, 20), 2) << "only the vertical stroke above";
    EXPECT_EQ(inkCount(image, 140, 101, 1, 0, 20), 2) << "only the vertical stroke below";
}

// A bar is drawn only for a measured point whose uncertainty reaches past the disc radius. 10 >
// 3.5 draws rows 90 to 110. 3.4 stays inside the disc. A simulated point never gets a bar.
TEST(ChartPainter, OnlyMeasuredUncertaintiesLargerThanTheDiscGetErrorBars) {
    struct Case {
        double err;
        bool measured;
        bool bar;
    };
    // One km/s is one pixel here; a 7-pixel disc reaches 3.5 pixels from its centre.
    constexpr std::array cases{
        Case{10.0, true, true},
        Case{3.4, true, false},
        Case{10.0, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.err << (k.measured ? " measured" : " simulated"));
        ChartDescription c = emptyChart();
        const std::array points{DataPoint{100.0, 0.0, k.err, k.measured}};
        c.points = points;
        const QImage image = systems::paintChart(c);
        if (k.bar) {
            for (const int dy : {-10, -5, 5, 10})
                EXPECT_EQ(rgb(image, 150, 100 + dy), rgb(Blue)) << dy;
            EXPECT_EQ(rgb(image, 150, 89), kWhite);
            EXPECT_EQ(rgb(image, 150, 111), kWhite);
            EXPECT_EQ(rgb(image, 149, 95), kWhite) << "one pixel wide";
            EXPECT_EQ(rgb(image, 151, 95), kWhite) << "one pixel wide";
        } else {
            // The 7-pixel disc covers rows 97 to 103. A bar would make rows 96 and 104 blue.
            EXPECT_EQ(rgb(image, 150, 96), kWhite);
            EXPECT_EQ(rgb(image, 150, 104), kWhite);
        }
    }
}

// For an uncertainty of 150, the bar would span rows -50 to 250. It must be clipped to rows 20 to
// 180. 1e12 overflows an int and infinity has no integer value, yet both must clip the same way.
TEST(ChartPainter, ErrorBarsFarBeyondThePlotAreCutAtItsEdges) {
    // Plot rows 20..180; one km/s is one pixel. The uncertainties reach past the plot by a
    // few pixels, by more than an int can count, and without end.
    for (const double err : {150.0, 1e12, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(err);
        ChartDescription c = emptyChart();
        const std::array points{DataPoint{100.0, 0.0, err, true}};
        c.points = points;
        const QImage image = systems::paintChart(c);
        // 161 is 180 - 20 + 1. The disc at row 100 lies inside the bar and adds no extra rows.
        EXPECT_EQ(inkCount(image, 150, 0, 0, 1, 200), 161) << "rows 20 to 180, nothing beyond";
        EXPECT_EQ(rgb(image, 150, 20), rgb(Blue));
        EXPECT_EQ(rgb(image, 150, 180), rgb(Blue));
        EXPECT_EQ(rgb(image, 150, 19), kWhite);
        EXPECT_EQ(rgb(image, 150, 181), kWhite);
    }
}

// A point is drawn only if its centre lies within the plot rectangle, edges included. A point one
// pixel outside would otherwise spill its antialiased half into the plot.
TEST(ChartPainter, PointsOutsideThePlotAreLeftOut) {
    ChartDescription c = emptyChart();
    // Plot: columns 50..250, rows 20..180. The first two lie on its edge, the others
    // one pixel beyond it.
    const std::array points{
        DataPoint{0.0, 0.0, 0.1, false},     DataPoint{200.0, 80.0, 0.1, false},
        DataPoint{-1.0, 0.0, 0.1, false},    DataPoint{201.0, 0.0, 0.1, false},
        DataPoint{100.0, 81.0, 0.1, false},  DataPoint{100.0, -81.0, 0.1, false},
        DataPoint{100.0, 200.0, 50.0, true},
    };
    c.points = points;
    const QImage image = systems::paintChart(c);
    EXPECT_EQ(rgb(image, 50, 100), rgb(Blue));
    EXPECT_EQ(rgb(image, 250, 20), rgb(Blue));
    // The two discs on the edge and nothing else: no fringe of the others, no error bar.
    const QImage twoOnly = [&] {
        ChartDescription d = emptyChart();
        d.points = std::span(points).first(2);
        return systems::paintChart(d);
    }();
    // Comparing whole images shows that the five outside points add nothing, not even a blended
    // pixel or the bar of the last one.
    EXPECT_EQ(image, twoOnly);
}

// The anchor is (150, 100). For left or top alignment, the ink starts on the anchor's column or
// row. For right or bottom alignment, it ends one pixel before it, at 149 or 99.
TEST(ChartPainter, TextIsPlacedByItsInk) {
    struct Case {
        Qt::Alignment alignment;
        bool upwards;
        int left, top, right, bottom; // expected ink box edges, -1 where not fixed
    };
    const std::array cases{
        Case{Qt::AlignLeft | Qt::AlignTop, false, 150, 100, -1, -1},
        Case{Qt::AlignRight | Qt::AlignBottom, false, -1, -1, 149, 99},
        // Upwards: the reading end is the top, the letters' tops face left.
        Case{Qt::AlignRight | Qt::AlignTop, true, 150, 100, -1, -1},
        Case{Qt::AlignLeft | Qt::AlignBottom, true, -1, -1, 149, 99},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << int(k.alignment) << (k.upwards ? " up" : ""));
        ChartDescription c = emptyChart();
        ChartText t;
        t.runs = {{"Zeit / ", false}, {"Tage", true}};
        t.pixelSize = 15;
        t.anchor = QPointF(150, 100);
        t.alignment = k.alignment;
        t.upwards = k.upwards;
        c.texts = {t};
        const QImage image = systems::paintChart(c);
        // Any non-white pixel counts here, so every antialiased edge of the glyphs belongs to the
        // box.
        const QRect ink = inkBox(image, image.rect(), [](QRgb p) { return p != kWhite; });
        ASSERT_FALSE(ink.isEmpty());
        if (k.left >= 0) {
            EXPECT_EQ(ink.left(), k.left);
        }
        if (k.top >= 0) {
            EXPECT_EQ(ink.top(), k.top);
        }
        if (k.right >= 0) {
            EXPECT_EQ(ink.right(), k.right);
        }
        if (k.bottom >= 0) {
            EXPECT_EQ(ink.bottom(), k.bottom);
        }
        // The aspect check tells rotated text from level text. The label is more than three times
        // longer than it is thick.
        if (k.upwards) {
            EXPECT_GT(ink.height(), 3 * ink.width());
        } else {
            EXPECT_GT(ink.width(), 3 * ink.height());
        }
    }
}

TEST(ChartPainter, TicksGrowFromTheirBaseInTheirDirection) {
    ChartDescription c = emptyChart();
    c.ticks = {{Qt::Vertical, 50, -1, 5, 1, Qt::black, {60}},
               {Qt::Horizontal, 150, +1, 7, 3, Qt::black, {200}}};
    const QImage image = systems::paintChart(c);
    // The first tick is at row 60 and runs 5 pixels leftward from beside column 50, covering
    // columns 45 to 49. Its base column stays untouched.
    EXPECT_EQ(inkCount(image, 40, 60, 1, 0, 20), 5);
    EXPECT_EQ(rgb(image, 45, 60), 0u);
    EXPECT_EQ(rgb(image, 49, 60), 0u);
    // The second tick is at column 200 and is three columns thick. It runs 7 pixels down from
    // below row 150, covering rows 151 to 157.
    EXPECT_EQ(inkCount(image, 190, 152, 1, 0, 20), 3) << "three pixels thick";
    EXPECT_EQ(inkCount(image, 200, 140, 0, 1, 30), 7);
    EXPECT_EQ(rgb(image, 200, 151), 0u);
    EXPECT_EQ(rgb(image, 200, 157), 0u);
}

} // namespace
