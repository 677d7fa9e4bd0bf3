// SPDX-License-Identifier: GPL-2.0-or-later
// The composed reference charts, checked pixel by pixel against the layout they must
// have: where the axes, ticks, grid lines, labels and dots are, and how far the ticks
// may stray from each system's chart calibration.
#include "chart_pixels.h"
#include "systems/charts.h"
#include "systems/rvdata.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

using namespace chart_pixels;
using namespace systems;

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kBlack = 0x000000;
constexpr QRgb kMarkerBlue = 0x4472C4;
constexpr QRgb kSurround = 0xE9E9E9; // J1655-40
constexpr QRgb kS2Axis = 0x262626;   // near-black
constexpr QRgb kS2Text = 0x595959;

const std::array<QImage, SystemCount>& charts() {
    static const std::array<QImage, SystemCount> composed = composeAllCharts();
    return composed;
}

const QImage& chart(int system) {
    return charts()[static_cast<std::size_t>(system)];
}

const orbit::ChartCalibration& calibration(int system) {
    return ReferenceSystems[static_cast<std::size_t>(system)].Calibration;
}

// Axis values (days, decimal years, hours) in days since the chart's time zero.
double toDays(int system, double value) {
    if (system == Sagittarius)
        return (value - 1995.0) * 365.25;
    if (system == J1655)
        return value / 24;
    return value;
}

// A dot's pixel, as the data tables' placement rule gives it (in doubles).
int calibratedColumn(int system, double axisValue) {
    return static_cast<int>(
        std::nearbyint(50 + toDays(system, axisValue) * calibration(system).PixelsPerDay));
}

int calibratedRow(int system, double kmS) {
    return static_cast<int>(
        std::nearbyint(calibration(system).BaselineY - kmS * calibration(system).PixelsPerKmS));
}

// The same in extended precision, as the curve tracer computes. It matters where a value
// falls a hair short of half a pixel: 90 hours on J1655-40 are column 873.4999... in
// extended precision, but 873.5 and so 874 once the product is rounded to a double.
int tracerColumn(int system, double axisValue) {
    return static_cast<int>(
        std::nearbyint(50.0L + static_cast<long double>(toDays(system, axisValue)) *
                                   static_cast<long double>(calibration(system).PixelsPerDay)));
}

int tracerRow(int system, double kmS) {
    return static_cast<int>(
        std::nearbyint(static_cast<long double>(calibration(system).BaselineY) -
                       static_cast<long double>(kmS) *
                           static_cast<long double>(calibration(system).PixelsPerKmS)));
}

// Where a dot covers the picture: a square around its pixel, and a measured error bar.
bool nearMarker(int system, int x, int y) {
    const int reach = system == GaiaBH3 ? 5 : system == J1655 ? 7 : 4;
    for (const DataPoint& p : dataPoints(system)) {
        const int cx = calibratedColumn(system, p.t);
        const int cy = calibratedRow(system, p.rvKmS);
        if (std::abs(x - cx) <= reach && std::abs(y - cy) <= reach)
            return true;
        if (p.measured && x == cx &&
            std::abs(y - cy) <= p.errKmS * calibration(system).PixelsPerKmS + 1)
            return true;
    }
    return false;
}

QRgb background(int system) {
    return system == J1655 ? kSurround : kWhite;
}

TEST(Charts, SizesAndFormat) {
    for (int s = 0; s < SystemCount; ++s) {
        SCOPED_TRACE(s);
        const QImage& image = chart(s);
        EXPECT_EQ(image.width(), 940);
        EXPECT_EQ(image.height(), s == J1655 ? 471 : 470);
        EXPECT_EQ(image.format(), QImage::Format_RGB32);
        EXPECT_EQ(composeChart(s), image) << "composing is repeatable";
    }
    EXPECT_TRUE(composeChart(-1).isNull());
    EXPECT_TRUE(composeChart(SystemCount).isNull());
}

TEST(Charts, EveryDotSitsOnItsCalibratedPixel) {
    for (int s = 0; s < SystemCount; ++s) {
        SCOPED_TRACE(s);
        const QRgb colour = s == J1655 ? kBlack : kMarkerBlue;
        const auto points = dataPoints(s);
        ASSERT_FALSE(points.empty());
        for (const DataPoint& p : points) {
            const int x = calibratedColumn(s, p.t);
            const int y = calibratedRow(s, p.rvKmS);
            EXPECT_EQ(rgb(chart(s), x, y), colour) << "t " << p.t << ", rv " << p.rvKmS;
            // The tracer's curve is placed in extended precision; no dot may lie where the
            // two roundings part, or curve and dot would miss each other by a pixel.
            EXPECT_EQ(tracerColumn(s, p.t), x) << "t " << p.t;
            EXPECT_EQ(tracerRow(s, p.rvKmS), y) << "rv " << p.rvKmS;
        }
    }
}

// A measured dot whose uncertainty reaches beyond the dot carries a one-pixel bar over the
// whole uncertainty, cut at the plot's edge.
TEST(Charts, MeasuredDotsCarryTheirErrorBars) {
    struct Case {
        int system;
        int bars; // dots whose uncertainty outgrows them, counted from the tables
    };
    const std::array cases{Case{GaiaBH1, 11}, Case{GaiaNS1, 2}, Case{GaiaBH3, 3},
                           Case{Sagittarius, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        const ChartDescription d = describeChart(c.system);
        const double radius = d.pointStyle.size / 2.0;
        int bars = 0;
        for (const DataPoint& p : dataPoints(c.system)) {
            if (!p.measured || p.errKmS * calibration(c.system).PixelsPerKmS <= radius)
                continue;
            ++bars;
            const int x = calibratedColumn(c.system, p.t);
            const int top = std::max(calibratedRow(c.system, p.rvKmS + p.errKmS), d.plot.top());
            const int bottom =
                std::min(calibratedRow(c.system, p.rvKmS - p.errKmS), d.plot.bottom());
            for (int y = top; y <= bottom; ++y)
                EXPECT_EQ(rgb(chart(c.system), x, y), kMarkerBlue)
                    << "t " << p.t << ", rv " << p.rvKmS << " +- " << p.errKmS << ", row " << y;
        }
        EXPECT_EQ(bars, c.bars);
    }
}

struct LineCase {
    int system;
    Qt::Orientation orientation;
    int at;       // row of a horizontal line, column of a vertical one
    int from, to; // inclusive extent along the line
    QRgb colour;
};

// Axis lines, the J1655-40 frame and its zero line, every pixel of them.
const std::vector<LineCase> Lines{
    {GaiaBH1, Qt::Vertical, 50, 41, 445, kBlack},
    {GaiaBH1, Qt::Horizontal, 319, 50, 938, kBlack},
    {GaiaNS1, Qt::Vertical, 50, 34, 440, kBlack},
    {GaiaNS1, Qt::Horizontal, 237, 50, 917, kBlack},
    {GaiaBH2, Qt::Vertical, 50, 48, 456, kBlack},
    {GaiaBH2, Qt::Horizontal, 196, 45, 919, kBlack},
    {GaiaBH3, Qt::Vertical, 50, 63, 420, kBlack},
    {GaiaBH3, Qt::Horizontal, 267, 50, 917, kBlack},
    {Sagittarius, Qt::Vertical, 50, 42, 431, kS2Axis},
    {Sagittarius, Qt::Horizontal, 285, 50, 939, kS2Axis},
    {J1655, Qt::Horizontal, 52, 48, 939, kBlack},
    {J1655, Qt::Horizontal, 53, 48, 939, kBlack},
    {J1655, Qt::Vertical, 48, 52, 415, kBlack},
    {J1655, Qt::Vertical, 49, 52, 415, kBlack},
    {J1655, Qt::Horizontal, 414, 48, 939, kBlack},
    {J1655, Qt::Horizontal, 415, 48, 939, kBlack},
    {J1655, Qt::Horizontal, 233, 50, 939, kBlack},
};

TEST(Charts, AxisAndFrameLinesRunExactlyWhereTheyShould) {
    for (const LineCase& line : Lines) {
        SCOPED_TRACE(testing::Message() << "system " << line.system << " line at " << line.at);
        const QImage& image = chart(line.system);
        auto pixelAt = [&](int along) {
            return line.orientation == Qt::Horizontal ? rgb(image, along, line.at)
                                                      : rgb(image, line.at, along);
        };
        auto covered = [&](int along) {
            return line.orientation == Qt::Horizontal ? nearMarker(line.system, along, line.at)
                                                      : nearMarker(line.system, line.at, along);
        };
        for (int along = line.from; along <= line.to; ++along)
            if (!covered(along)) {
                EXPECT_EQ(pixelAt(along), line.colour) << "at " << along;
            }
        const int length = line.orientation == Qt::Horizontal ? image.width() : image.height();
        // The frame lines start at the picture's edge or at another frame line.
        if (line.system != J1655 && line.to + 1 < length) {
            EXPECT_NE(pixelAt(line.to + 1), line.colour) << "line runs on past " << line.to;
        }
        if (line.system != J1655) {
            EXPECT_NE(pixelAt(line.from - 1), line.colour) << "line starts before " << line.from;
        }
    }
}

TEST(Charts, ZeroVelocityLineLiesOnTheCalibratedBaseline) {
    // Five charts: the time axis is the 0 km/s line, exactly on BaselineY.
    const std::array<std::pair<int, int>, 5> axisRows{
        {{GaiaBH1, 319}, {GaiaNS1, 237}, {GaiaBH2, 196}, {GaiaBH3, 267}, {Sagittarius, 285}}};
    for (const auto& [system, row] : axisRows)
        EXPECT_EQ(calibration(system).BaselineY, row) << system;
    // J1655-40: the chart's black zero line is one row above the calibration's zero.
    const QImage& image = chart(J1655);
    const int baseline = calibration(J1655).BaselineY;
    for (int x = 58; x < 940; ++x) {
        if (nearMarker(J1655, x, baseline))
            continue;
        EXPECT_EQ(rgb(image, x, baseline - 1), kBlack) << x;
        EXPECT_NE(rgb(image, x, baseline), kBlack) << x;
    }
}

// A line across one axis of a chart, along which tick marks show as runs of their colour.
struct Scan {
    int system;
    Qt::Orientation axis; // Vertical: velocity ticks at rows; Horizontal: time ticks at columns
    int at;               // the column (or row) that crosses every tick of the set
    int from, to;         // scanned extent
    QRgb colour;
};

struct TickCase {
    const char* what;
    Scan scan;
    int thickness;
    std::vector<int> positions; // as the chart's own scale has them
    double firstValue, step;    // km/s, or days / decimal years / hours
    int tolerance;              // pixels the calibration may differ
    int labelFrom, labelTo;     // the band across the axis where the tick labels lie
    std::vector<double> unlabelled;
};

// clang-format off
const std::vector<TickCase> Ticks{
    {"BH1 velocity", {GaiaBH1, Qt::Vertical, 53, 0, 469, kBlack}, 1, {41, 67, 92, 117, 142, 168, 193, 218, 243, 268, 294, 319, 344, 369, 395, 420, 445}, 110, -10, 1, 10, 43, {}},
    {"BH1 time", {GaiaBH1, Qt::Horizontal, 316, 51, 939, kBlack}, 1, {137, 224, 310, 397, 484, 570, 657, 744, 830, 917}, 50, 50, 1, 322, 340, {}},
    {"NS1 velocity", {GaiaNS1, Qt::Vertical, 53, 0, 469, kBlack}, 1, {34, 102, 170, 237, 305, 373, 440}, 30, -10, 1, 10, 43, {}},
    {"NS1 time", {GaiaNS1, Qt::Horizontal, 234, 50, 939, kBlack}, 1, {50, 90, 129, 168, 208, 247, 287, 326, 365, 405, 444, 484, 523, 562, 602, 641, 681, 720, 760, 799, 838, 878, 917}, 0, 50, 1, 240, 256, {350, 750}},
    {"BH2 velocity", {GaiaBH2, Qt::Vertical, 47, 0, 469, kBlack}, 1, {48, 85, 122, 159, 196, 233, 270, 308, 345, 382, 419, 456}, 20, -5, 1, 10, 43, {}},
    {"BH2 time", {GaiaBH2, Qt::Horizontal, 199, 51, 939, kBlack}, 1, {108, 166, 224, 282, 339, 397, 455, 513, 571, 629, 687, 745, 803, 861, 919}, 100, 100, 1, 203, 218, {}},
    {"BH3 velocity", {GaiaBH3, Qt::Vertical, 53, 0, 469, kBlack}, 1, {63, 88, 114, 139, 165, 190, 216, 241, 267, 292, 318, 343, 369, 394, 420}, 80, -10, 1, 10, 43, {}},
    {"BH3 time", {GaiaBH3, Qt::Horizontal, 264, 51, 939, kBlack}, 1, {146, 243, 339, 435, 532, 628, 724, 821, 917}, 500, 500, 1, 435, 444, {}},
    {"S2 velocity, every 1000 km/s", {Sagittarius, Qt::Vertical, 54, 0, 469, kS2Axis}, 1, {42, 90, 139, 188, 236, 285, 333, 382, 431}, 5000, -1000, 3, 5, 43, {}},
    {"S2 time, every 5 years", {Sagittarius, Qt::Horizontal, 281, 50, 939, kS2Axis}, 1, {50, 192, 335, 477, 619, 762, 904}, 1995, 5, 3, 446, 455, {}},
    {"J1655 velocity", {J1655, Qt::Vertical, 52, 54, 413, kBlack}, 3, {71, 125, 179, 233, 287, 341, 396}, 300, -100, 2, 0, 43, {}},
    {"J1655 time", {J1655, Qt::Horizontal, 410, 50, 939, kBlack}, 3, {140, 232, 323, 415, 506, 597, 689, 780, 871}, 10, 10, 2, 420, 432, {}},
};
// clang-format on

// Centres of the runs of the scan's colour along its line, with the run lengths.
std::vector<std::pair<int, int>> runsAlong(const QImage& image, const Scan& scan) {
    std::vector<std::pair<int, int>> runs;
    int start = -1;
    for (int along = scan.from; along <= scan.to + 1; ++along) {
        const bool on = along <= scan.to &&
                        (scan.axis == Qt::Vertical ? rgb(image, scan.at, along)
                                                   : rgb(image, along, scan.at)) == scan.colour;
        if (on && start < 0)
            start = along;
        if (!on && start >= 0) {
            runs.emplace_back((start + along - 1) / 2, along - start);
            start = -1;
        }
    }
    return runs;
}

TEST(Charts, TicksLieWhereTheChartsScaleHasThemAndAgreeWithTheCalibration) {
    for (const TickCase& t : Ticks) {
        SCOPED_TRACE(t.what);
        const int system = t.scan.system;
        const QImage& image = chart(system);
        std::vector<int> found;
        for (const auto& [centre, length] : runsAlong(image, t.scan)) {
            found.push_back(centre);
            EXPECT_EQ(length, t.thickness) << "tick at " << centre;
        }
        EXPECT_EQ(found, t.positions);

        for (std::size_t i = 0; i < t.positions.size(); ++i) {
            const double value = t.firstValue + t.step * static_cast<double>(i);
            const int calibrated = t.scan.axis == Qt::Vertical ? tracerRow(system, value)
                                                               : tracerColumn(system, value);
            EXPECT_LE(std::abs(calibrated - t.positions[i]), t.tolerance)
                << value << ": calibration " << calibrated << ", tick " << t.positions[i];

            // Each tick has its label beside it, in the band where labels belong.
            const int p = t.positions[i];
            const QRect box = t.scan.axis == Qt::Vertical
                                  ? QRect(QPoint(t.labelFrom, p - 5), QPoint(t.labelTo, p + 5))
                                  : QRect(QPoint(p - 8, t.labelFrom), QPoint(p + 8, t.labelTo));
            const bool labelled =
                std::find(t.unlabelled.begin(), t.unlabelled.end(), value) == t.unlabelled.end();
            const QRect ink = inkBox(image, box, [](QRgb c) { return qGray(c) < 100; });
            EXPECT_EQ(!ink.isEmpty(), labelled) << "label of " << value;
        }
    }
}

TEST(Charts, SagittariusHasMinorTicksEvery200KmSAndEveryYear) {
    const QImage& image = chart(Sagittarius);
    // Scanned where minor and major ticks overlap; the majors are checked above.
    const auto vRuns = runsAlong(image, {Sagittarius, Qt::Vertical, 52, 0, 469, kS2Axis});
    ASSERT_EQ(vRuns.size(), 41u) << "5000 down to -3000 km/s";
    for (std::size_t i = 0; i < vRuns.size(); ++i) {
        const double kmS = 5000 - 200.0 * static_cast<double>(i);
        EXPECT_LE(std::abs(vRuns[i].first - tracerRow(Sagittarius, kmS)), 3) << kmS;
        EXPECT_EQ(vRuns[i].second, 1);
    }
    const auto tRuns = runsAlong(image, {Sagittarius, Qt::Horizontal, 283, 50, 939, kS2Axis});
    ASSERT_EQ(tRuns.size(), 32u) << "1995 to 2026";
    for (std::size_t i = 0; i < tRuns.size(); ++i) {
        const double year = 1995 + static_cast<double>(i);
        EXPECT_LE(std::abs(tRuns[i].first - tracerColumn(Sagittarius, year)), 3) << year;
    }
    EXPECT_EQ(tRuns.back().first, 932) << "the minor tick of 2026";
    // Minor ticks (4800 km/s, 1996) are one pixel shorter than the major ones.
    const int minorRow = vRuns[1].first;
    EXPECT_EQ(rgb(image, 53, minorRow), kS2Axis);
    EXPECT_NE(rgb(image, 54, minorRow), kS2Axis);
    const int minorColumn = tRuns[1].first;
    EXPECT_EQ(rgb(image, minorColumn, 282), kS2Axis);
    EXPECT_NE(rgb(image, minorColumn, 281), kS2Axis);
}

struct GridCase {
    int system;
    Qt::Orientation orientation;
    std::vector<int> at;
    int from, to;
    QRgb colour;
};

const std::vector<GridCase> Grids{
    {GaiaBH3, Qt::Vertical, {146, 243, 339, 435, 532, 628, 724, 821, 917}, 63, 419, 0xDADADA},
    {Sagittarius, Qt::Horizontal, {42, 90, 139, 188, 236, 333, 382, 431}, 56, 939, 0xD9D9D9},
    {Sagittarius, Qt::Vertical, {192, 335, 477, 619, 762, 904}, 42, 431, 0xD9D9D9},
    {J1655, Qt::Horizontal, {71, 125, 179, 287, 341, 396}, 58, 939, 0xA8A8A8},
    {J1655, Qt::Vertical, {140, 232, 323, 415, 506, 597, 689, 780, 871}, 54, 406, 0xA8A8A8},
};

TEST(Charts, GridLinesHaveTheirColourAndOnePixelWidth) {
    for (const GridCase& g : Grids) {
        const QImage& image = chart(g.system);
        for (const int at : g.at) {
            SCOPED_TRACE(testing::Message() << "system " << g.system << " grid line " << at);
            auto pixel = [&](int along, int across) {
                return g.orientation == Qt::Horizontal ? rgb(image, along, at + across)
                                                       : rgb(image, at + across, along);
            };
            int on = 0, beside = 0;
            for (int along = g.from; along <= g.to; ++along) {
                on += pixel(along, 0) == g.colour ? 1 : 0;
                beside += (pixel(along, -1) == g.colour ? 1 : 0) + (pixel(along, 1) == g.colour);
            }
            const int length = g.to - g.from + 1;
            // Axes, ticks, labels and dots cross the grid here and there.
            EXPECT_GE(on, length * 9 / 10);
            EXPECT_LT(beside, length / 10);
            EXPECT_NE(pixel(g.from - 1, 0), g.colour);
            const int end = g.orientation == Qt::Horizontal ? image.width() : image.height();
            if (g.to + 1 < end) {
                EXPECT_NE(pixel(g.to + 1, 0), g.colour);
            }
        }
    }
}

struct TextCase {
    const char* what;
    int system;
    QRect area;
    int firstRow, lastRow;
    QRgb colour; // the colour of the fully covered pixels
};

const std::vector<TextCase> Texts{
    {"BH1 title", GaiaBH1, QRect(QPoint(100, 0), QPoint(900, 40)), 26, 39, kBlack},
    {"NS1 title", GaiaNS1, QRect(QPoint(100, 0), QPoint(900, 31)), 13, 28, kBlack},
    {"BH2 title", GaiaBH2, QRect(QPoint(100, 0), QPoint(900, 35)), 12, 27, kBlack},
    {"BH3 title", GaiaBH3, QRect(QPoint(100, 0), QPoint(900, 50)), 20, 35, kBlack},
    {"S2 title", Sagittarius, QRect(QPoint(100, 0), QPoint(900, 38)), 13, 28, kS2Text},
    {"J1655 title", J1655, QRect(QPoint(100, 0), QPoint(900, 48)), 13, 29, kBlack},
    {"BH3 day labels", GaiaBH3, QRect(QPoint(0, 434), QPoint(939, 469)), 435, 444, kBlack},
    {"S2 year labels", Sagittarius, QRect(QPoint(45, 433), QPoint(939, 469)), 446, 455, kS2Text},
    {"J1655 hour labels", J1655, QRect(QPoint(0, 417), QPoint(939, 440)), 420, 432, kBlack},
    {"J1655 time title", J1655, QRect(QPoint(0, 436), QPoint(939, 469)), 444, 464, kBlack},
    {"BH1 velocity labels", GaiaBH1, QRect(QPoint(0, 30), QPoint(43, 460)), -1, -1, 0x595959},
    {"NS1 velocity labels", GaiaNS1, QRect(QPoint(0, 20), QPoint(43, 460)), -1, -1, 0x333333},
    {"BH2 velocity labels", GaiaBH2, QRect(QPoint(0, 30), QPoint(43, 469)), -1, -1, kBlack},
    {"BH3 velocity labels", GaiaBH3, QRect(QPoint(0, 50), QPoint(43, 430)), -1, -1, 0x333333},
    {"S2 velocity labels", Sagittarius, QRect(QPoint(0, 30), QPoint(43, 440)), -1, -1, kS2Text},
    {"S2 velocity title", Sagittarius, QRect(QPoint(56, 40), QPoint(80, 280)), -1, -1, kS2Text},
    {"S2 time title", Sagittarius, QRect(QPoint(880, 260), QPoint(939, 280)), -1, -1, kS2Text},
    {"J1655 velocity labels", J1655, QRect(QPoint(0, 54), QPoint(43, 413)), -1, -1, kBlack},
};

TEST(Charts, TextsStandInTheirRowsInTheirColours) {
    for (const TextCase& t : Texts) {
        SCOPED_TRACE(t.what);
        const QImage& image = chart(t.system);
        const QRect ink = inkBoxOn(image, t.area, background(t.system));
        ASSERT_FALSE(ink.isEmpty());
        if (t.firstRow >= 0) {
            EXPECT_LE(std::abs(ink.top() - t.firstRow), 1) << "first row " << ink.top();
            EXPECT_LE(std::abs(ink.bottom() - t.lastRow), 1) << "last row " << ink.bottom();
        }
        QRgb darkest = kWhite;
        for (int y = t.area.top(); y <= t.area.bottom(); ++y)
            for (int x = t.area.left(); x <= t.area.right(); ++x)
                if (qGray(rgb(image, x, y)) < qGray(darkest))
                    darkest = rgb(image, x, y);
        EXPECT_EQ(darkest, t.colour);
    }
}

TEST(Charts, VelocityLabelsEndAtColumn43) {
    struct Band {
        int system;
        int lastFreeColumn; // the columns from 44 up to here carry no ink
        int top, bottom;    // rows of the labels
    };
    // Gaia NS1 has its day 0 label under the axis, so its band stops above the time axis.
    const std::array bands{Band{GaiaBH1, 49, 30, 460},  Band{GaiaNS1, 49, 20, 238},
                           Band{GaiaNS1, 49, 258, 455}, Band{GaiaBH2, 44, 35, 469},
                           Band{GaiaBH3, 49, 50, 430},  Band{Sagittarius, 49, 30, 440},
                           Band{J1655, 47, 54, 413}};
    for (const Band& b : bands) {
        const QRect free(QPoint(44, b.top), QPoint(b.lastFreeColumn, b.bottom));
        EXPECT_TRUE(inkBoxOn(chart(b.system), free, background(b.system)).isEmpty()) << b.system;
    }
}

TEST(Charts, VelocityAxisTitleReadsUpwardsAtTheTopOfTheAxis) {
    struct Case {
        int system;
        QRect area;
        int axisTop;
    };
    const std::array cases{
        Case{GaiaBH1, QRect(QPoint(52, 35), QPoint(90, 200)), 41},
        Case{GaiaNS1, QRect(QPoint(52, 28), QPoint(90, 150)), 34},
        Case{GaiaBH2, QRect(QPoint(51, 40), QPoint(90, 150)), 48},
        Case{GaiaBH3, QRect(QPoint(56, 58), QPoint(90, 200)), 63},
        Case{Sagittarius, QRect(QPoint(56, 36), QPoint(100, 280)), 42},
        Case{J1655, QRect(QPoint(58, 55), QPoint(80, 130)), 54},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        const QRect ink = inkBox(chart(c.system), c.area, [](QRgb p) { return qGray(p) < 128; });
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GT(ink.height(), 3 * ink.width()) << "turned a quarter turn";
        EXPECT_GE(ink.top(), c.axisTop);
        EXPECT_LE(ink.top(), c.axisTop + 8);
    }
}

TEST(Charts, GaiaTitlesSetTheSystemNameInItalics) {
    for (const int s : {GaiaBH1, GaiaNS1, GaiaBH2, GaiaBH3}) {
        const ChartDescription d = describeChart(s);
        ASSERT_FALSE(d.texts.empty());
        const auto& runs = d.texts.front().runs;
        ASSERT_EQ(runs.size(), 2u) << s;
        EXPECT_FALSE(runs[0].italic);
        EXPECT_TRUE(runs[1].italic);
        EXPECT_EQ(runs[1].text.toStdString(),
                  ReferenceSystems[static_cast<std::size_t>(s)].Caption);
        EXPECT_TRUE(runs[0].text.startsWith("Radialgeschwindigkeiten des sichtbaren Sterns"));
    }
}

TEST(Charts, J1655HasAGreySurroundAWhitePlotOpenToTheRightAndASpareLastRow) {
    const QImage& image = chart(J1655);
    for (int x = 0; x < image.width(); ++x)
        ASSERT_EQ(rgb(image, x, 470), kSurround) << x;
    EXPECT_EQ(rgb(image, 5, 5), kSurround);
    EXPECT_EQ(rgb(image, 47, 300), kSurround) << "left of the frame";
    EXPECT_EQ(rgb(image, 600, 51), kSurround) << "above the frame";
    EXPECT_EQ(rgb(image, 600, 416), kSurround) << "below the frame";
    EXPECT_EQ(rgb(image, 600, 100), kWhite);
    // No frame on the right: the plot runs to the edge.
    for (const int y : {60, 100, 150, 300, 400})
        EXPECT_EQ(rgb(image, 939, y), kWhite) << y;
}

} // namespace
