// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/charts.h"

#include "systems/chartpainter.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace systems {

namespace {

constexpr QSize kChartSize{940, 470};
const QColor kWhite{0xFF, 0xFF, 0xFF};
const QColor kBlack{0x00, 0x00, 0x00};
const QColor kMarkerBlue{0x44, 0x72, 0xC4};

// Velocity labels end left of this pixel edge, clear of the axis and of outward ticks.
constexpr double kVelocityLabelRight = 44.0;

PixelBar hLine(int row, int fromColumn, int toColumn, const QColor& colour) {
    return {QRect(QPoint(fromColumn, row), QPoint(toColumn, row)), colour};
}

PixelBar vLine(int column, int fromRow, int toRow, const QColor& colour) {
    return {QRect(QPoint(column, fromRow), QPoint(column, toRow)), colour};
}

std::vector<PixelBar> hLines(const std::vector<int>& rows, int fromColumn, int toColumn,
                             const QColor& colour) {
    std::vector<PixelBar> bars;
    for (const int r : rows)
        bars.push_back(hLine(r, fromColumn, toColumn, colour));
    return bars;
}

std::vector<PixelBar> vLines(const std::vector<int>& columns, int fromRow, int toRow,
                             const QColor& colour) {
    std::vector<PixelBar> bars;
    for (const int c : columns)
        bars.push_back(vLine(c, fromRow, toRow, colour));
    return bars;
}

ChartText text(QString s, int pixelSize, const QColor& colour, QPointF anchor,
               Qt::Alignment alignment, bool bold = false) {
    ChartText t;
    t.runs = {{std::move(s), false}};
    t.pixelSize = pixelSize;
    t.bold = bold;
    t.colour = colour;
    t.anchor = anchor;
    t.alignment = alignment;
    return t;
}

// A title centred on the given column. Where the text holds "%1", the system's name goes
// there in italics.
ChartText title(const QString& s, const char* name, int pixelSize, bool bold, const QColor& colour,
                double centreColumn, int inkTopRow, const QRectF& room) {
    const qsizetype at = name ? s.indexOf(QLatin1String("%1")) : -1;
    ChartText t = text(at < 0 ? s : s.left(at), pixelSize, colour, QPointF(centreColumn, inkTopRow),
                       Qt::AlignHCenter | Qt::AlignTop, bold);
    if (at >= 0) {
        t.runs.push_back({QString::fromUtf8(name), true});
        if (at + 2 < s.size())
            t.runs.push_back({s.mid(at + 2), false});
    }
    t.room = room;
    return t;
}

// The velocity-axis title reads upwards; its end sits at `endRow`, its letters' tops
// face the axis at `leftColumn`.
ChartText axisTitleUpwards(const QString& s, int pixelSize, const QColor& colour, double leftColumn,
                           double endRow, const QRectF& room, bool bold = false) {
    ChartText t = text(s, pixelSize, colour, QPointF(leftColumn, endRow),
                       Qt::AlignRight | Qt::AlignTop, bold);
    t.upwards = true;
    t.room = room;
    return t;
}

ChartText timeTitle(const QString& s, int pixelSize, const QColor& colour, QPointF anchor,
                    Qt::Alignment alignment, const QRectF& room, bool bold = false) {
    ChartText t = text(s, pixelSize, colour, anchor, alignment, bold);
    t.room = room;
    return t;
}

// The captions' rooms, in pixel-edge coordinates: a title above the plot, the velocity
// axis's title beside the axis down to the time axis and its ticks, the time axis's title at
// its right end, on the side away from its labels. The German captions fit theirs at their
// own sizes.
QRectF room(QPointF topLeft, QPointF bottomRight) {
    return {topLeft, bottomRight};
}

// The captions, looked up whenever a chart is described, so that charts made after a change
// of language speak the new one.
QString gaiaTitle() {
    //: Title above the charts of Gaia BH1, NS1, BH2 and BH3; %1 is the system's name, set in
    //: italics.
    return QCoreApplication::translate(
        "Chart", "Radialgeschwindigkeiten des sichtbaren Sterns im Doppelsternsystem %1");
}

QString velocityTitle() {
    //: Title of a chart's velocity axis, read upwards: rv for radial velocity, its unit in
    //: brackets.
    return QCoreApplication::translate("Chart", "rv  (km/s)");
}

QString daysTitle() {
    //: Title of a chart's time axis, at its right end: time in days.
    return QCoreApplication::translate("Chart", "Zeit / Tage");
}

// Labels for ticks that the chart lists from `first` in steps of `step`.
void addVelocityLabels(std::vector<ChartText>& texts, const std::vector<int>& rows, int first,
                       int step, int pixelSize, const QColor& colour) {
    int value = first;
    for (const int r : rows) {
        texts.push_back(text(QString::number(value), pixelSize, colour,
                             QPointF(kVelocityLabelRight, r + 0.5),
                             Qt::AlignRight | Qt::AlignVCenter));
        value += step;
    }
}

void addTimeLabels(std::vector<ChartText>& texts, const std::vector<int>& columns, int first,
                   int step, int pixelSize, const QColor& colour, int inkTopRow,
                   std::initializer_list<int> omitted = {}) {
    int value = first;
    for (const int c : columns) {
        if (std::find(omitted.begin(), omitted.end(), value) == omitted.end())
            texts.push_back(text(QString::number(value), pixelSize, colour,
                                 QPointF(c + 0.5, inkTopRow), Qt::AlignHCenter | Qt::AlignTop));
        value += step;
    }
}

// Minor ticks between listed major ticks, placed by linear interpolation of the majors
// (the last interval extends past the last major). The charts' own scales are not
// exactly linear, so the majors, not a formula, decide.
std::vector<int> minorTicks(const std::vector<int>& majors, int perInterval, int extraAfterLast) {
    std::vector<int> minors;
    auto at = [&](std::size_t interval, int k) {
        const double a = majors[interval];
        const double b = majors[interval + 1];
        return static_cast<int>(std::nearbyint(a + (b - a) * k / perInterval));
    };
    for (std::size_t i = 0; i + 1 < majors.size(); ++i)
        for (int k = 1; k < perInterval; ++k)
            minors.push_back(at(i, k));
    for (int k = 1; k <= extraAfterLast; ++k)
        minors.push_back(at(majors.size() - 2, perInterval + k));
    return minors;
}

ChartDescription baseChart(int systemIndex, QSize size, const QColor& background) {
    ChartDescription c;
    c.size = size;
    c.background = background;
    const ReferenceSystem& row = SystemAt(systemIndex);
    c.scale = ChartScale::fromCalibration(row.Calibration);
    c.timeUnit = row.DataTime;
    c.points = dataPoints(systemIndex);
    c.pointStyle = {MarkerShape::Disc, kMarkerBlue, row.DotSizePx};
    return c;
}

ChartDescription gaiaBH1() {
    ChartDescription c = baseChart(GaiaBH1, kChartSize, kWhite);
    const std::vector<int> vRows{41,  67,  92,  117, 142, 168, 193, 218, 243,
                                 268, 294, 319, 344, 369, 395, 420, 445};
    const std::vector<int> tCols{137, 224, 310, 397, 484, 570, 657, 744, 830, 917};
    c.lines = {vLine(50, 41, 445, kBlack), hLine(319, 50, 938, kBlack)};
    c.ticks = {{Qt::Vertical, 50, +1, 5, 1, kBlack, vRows},
               {Qt::Horizontal, 319, -1, 5, 1, kBlack, tCols}};
    c.texts.push_back(
        title(gaiaTitle(), "Gaia BH1", 15, false, kBlack, 470, 26, room({4, 0}, {936, 41})));
    addVelocityLabels(c.texts, vRows, 110, -10, 13, QColor(0x59, 0x59, 0x59));
    addTimeLabels(c.texts, tCols, 50, 50, 13, kBlack, 324);
    c.texts.push_back(
        axisTitleUpwards(velocityTitle(), 13, kBlack, 58, 43, room({56, 41}, {80, 314})));
    c.texts.push_back(timeTitle(daysTitle(), 13, kBlack, QPointF(937, 311),
                                Qt::AlignRight | Qt::AlignBottom, room({560, 290}, {939, 314})));
    c.plot = QRect(QPoint(50, 41), QPoint(938, 445));
    return c;
}

ChartDescription gaiaNS1() {
    ChartDescription c = baseChart(GaiaNS1, kChartSize, kWhite);
    const std::vector<int> vRows{34, 102, 170, 237, 305, 373, 440};
    const std::vector<int> tCols{50,  90,  129, 168, 208, 247, 287, 326, 365, 405, 444, 484,
                                 523, 562, 602, 641, 681, 720, 760, 799, 838, 878, 917};
    c.lines = {vLine(50, 34, 440, kBlack), hLine(237, 50, 917, kBlack)};
    c.ticks = {{Qt::Vertical, 50, +1, 5, 1, kBlack, vRows},
               {Qt::Horizontal, 237, -1, 5, 1, kBlack, tCols}};
    c.texts.push_back(
        title(gaiaTitle(), "Gaia NS1", 17, false, kBlack, 470, 13, room({4, 0}, {936, 34})));
    addVelocityLabels(c.texts, vRows, 30, -10, 13, QColor(0x33, 0x33, 0x33));
    // The labels of 350 and 750 days are left out: measured dots sit on them, the first one
    // with its error bar.
    addTimeLabels(c.texts, tCols, 0, 50, 13, kBlack, 242, {350, 750});
    c.texts.push_back(
        axisTitleUpwards(velocityTitle(), 13, kBlack, 58, 36, room({56, 34}, {80, 232})));
    c.texts.push_back(timeTitle(daysTitle(), 13, kBlack, QPointF(918, 229),
                                Qt::AlignRight | Qt::AlignBottom, room({560, 208}, {939, 232})));
    c.plot = QRect(QPoint(50, 34), QPoint(917, 440));
    return c;
}

ChartDescription gaiaBH2() {
    ChartDescription c = baseChart(GaiaBH2, kChartSize, kWhite);
    const std::vector<int> vRows{48, 85, 122, 159, 196, 233, 270, 308, 345, 382, 419, 456};
    const std::vector<int> tCols{108, 166, 224, 282, 339, 397, 455, 513,
                                 571, 629, 687, 745, 803, 861, 919};
    // The time axis starts at the outward tick of 0 km/s.
    c.lines = {vLine(50, 48, 456, kBlack), hLine(196, 45, 919, kBlack)};
    c.ticks = {{Qt::Vertical, 50, -1, 5, 1, kBlack, vRows},
               {Qt::Horizontal, 196, +1, 5, 1, kBlack, tCols}};
    c.texts.push_back(
        title(gaiaTitle(), "Gaia BH2", 17, false, kBlack, 470, 12, room({4, 0}, {936, 48})));
    addVelocityLabels(c.texts, vRows, 20, -5, 13, kBlack);
    addTimeLabels(c.texts, tCols, 100, 100, 13, kBlack, 205);
    c.texts.push_back(
        axisTitleUpwards(velocityTitle(), 13, kBlack, 54, 50, room({51, 48}, {80, 196})));
    c.texts.push_back(timeTitle(daysTitle(), 13, kBlack, QPointF(920, 221),
                                Qt::AlignRight | Qt::AlignTop, room({560, 219}, {939, 245})));
    c.plot = QRect(QPoint(50, 48), QPoint(919, 456));
    return c;
}

ChartDescription gaiaBH3() {
    ChartDescription c = baseChart(GaiaBH3, kChartSize, kWhite);
    const std::vector<int> vRows{63,  88,  114, 139, 165, 190, 216, 241,
                                 267, 292, 318, 343, 369, 394, 420};
    const std::vector<int> tCols{146, 243, 339, 435, 532, 628, 724, 821, 917};
    c.grid = vLines(tCols, 63, 419, QColor(0xDA, 0xDA, 0xDA));
    c.lines = {vLine(50, 63, 420, kBlack), hLine(267, 50, 917, kBlack)};
    c.ticks = {{Qt::Vertical, 50, +1, 5, 1, kBlack, vRows},
               {Qt::Horizontal, 267, -1, 5, 1, kBlack, tCols}};
    c.texts.push_back(
        title(gaiaTitle(), "Gaia BH3", 17, true, kBlack, 470, 20, room({4, 0}, {936, 63})));
    addVelocityLabels(c.texts, vRows, 80, -10, 13, QColor(0x33, 0x33, 0x33));
    // The time labels run along the bottom edge, day 0 included, not at the axis.
    std::vector<int> labelCols{50};
    labelCols.insert(labelCols.end(), tCols.begin(), tCols.end());
    addTimeLabels(c.texts, labelCols, 0, 500, 14, kBlack, 435);
    c.texts.push_back(
        axisTitleUpwards(velocityTitle(), 13, kBlack, 58, 65, room({56, 63}, {80, 262})));
    c.texts.push_back(timeTitle(daysTitle(), 15, kBlack, QPointF(936, 434),
                                Qt::AlignRight | Qt::AlignBottom, room({560, 419}, {939, 435})));
    c.plot = QRect(QPoint(50, 63), QPoint(917, 420));
    return c;
}

ChartDescription sagittarius() {
    ChartDescription c = baseChart(Sagittarius, kChartSize, kWhite);
    const QColor grey(0x59, 0x59, 0x59);
    const QColor axis(0x26, 0x26, 0x26);
    // 5000 km/s down to -3000 km/s, and the years 1995 to 2025.
    const std::vector<int> vMajor{42, 90, 139, 188, 236, 285, 333, 382, 431};
    const std::vector<int> tMajor{50, 192, 335, 477, 619, 762, 904};
    const int right = kChartSize.width() - 1;
    const QColor gridColour(0xD9, 0xD9, 0xD9);
    c.grid = hLines({42, 90, 139, 188, 236, 333, 382, 431}, 56, right, gridColour);
    const auto vertical = vLines({192, 335, 477, 619, 762, 904}, 42, 431, gridColour);
    c.grid.insert(c.grid.end(), vertical.begin(), vertical.end());
    c.lines = {vLine(50, 42, 431, axis), hLine(285, 50, right, axis)};
    c.ticks = {{Qt::Vertical, 50, +1, 4, 1, axis, vMajor},
               {Qt::Vertical, 50, +1, 3, 1, axis, minorTicks(vMajor, 5, 0)},
               {Qt::Horizontal, 285, -1, 4, 1, axis, tMajor},
               // Every year up to 2026, the last one the picture has room for.
               {Qt::Horizontal, 285, -1, 3, 1, axis, minorTicks(tMajor, 5, 1)}};
    //: Title above the chart of the star S2 (S-02) near the centre of the Milky Way.
    c.texts.push_back(
        title(QCoreApplication::translate("Chart", "Radialgeschwindigkeiten des Sterns S-02"),
              nullptr, 17, false, grey, 470, 13, room({4, 0}, {936, 42})));
    addVelocityLabels(c.texts, vMajor, 5000, -1000, 14, grey);
    addTimeLabels(c.texts, tMajor, 1995, 5, 14, grey, 446);
    //: Title of the velocity axis of the chart of the star S2, read upwards; its unit in brackets.
    c.texts.push_back(
        axisTitleUpwards(QCoreApplication::translate("Chart", "Radialgeschwindigkeit  (km/s)"), 13,
                         grey, 58, 46, room({56, 42}, {80, 281}), true));
    //: Title of the time axis of the chart of the star S2, whose labels are years.
    c.texts.push_back(timeTitle(QCoreApplication::translate("Chart", "Jahr"), 13, grey,
                                QPointF(936, 279), Qt::AlignRight | Qt::AlignBottom,
                                room({560, 258}, {939, 281}), true));
    c.plot = QRect(QPoint(50, 42), QPoint(right, 431));
    return c;
}

ChartDescription j1655() {
    // One row more than the chart area; the extra row stays surround colour.
    ChartDescription c = baseChart(J1655, QSize(940, 471), QColor(0xE9, 0xE9, 0xE9));
    const int right = kChartSize.width() - 1;
    const std::vector<int> vRows{71, 125, 179, 233, 287, 341, 396}; // 300 .. -300 km/s
    const std::vector<int> tCols{140, 232, 323, 415, 506, 597, 689, 780, 871};
    const QColor gridColour(0xA8, 0xA8, 0xA8);
    c.areas = {{QRect(QPoint(50, 54), QPoint(right, 413)), kWhite}};
    c.grid = hLines({71, 125, 179, 287, 341, 396}, 50, right, gridColour);
    const auto vertical = vLines(tCols, 54, 413, gridColour);
    c.grid.insert(c.grid.end(), vertical.begin(), vertical.end());
    // A two-pixel frame on three sides; the plot runs off the right edge.
    c.lines = {{QRect(QPoint(48, 52), QPoint(right, 53)), kBlack},
               {QRect(QPoint(48, 52), QPoint(49, 415)), kBlack},
               {QRect(QPoint(48, 414), QPoint(right, 415)), kBlack},
               hLine(233, 50, right, kBlack)};
    c.ticks = {{Qt::Vertical, 49, +1, 8, 3, kBlack, vRows},
               {Qt::Horizontal, 414, -1, 7, 3, kBlack, tCols}};
    const double plotCentre = (50 + right + 1) / 2.0;
    c.texts.push_back(
        title(QStringLiteral("J1655-40"), nullptr, 24, true, kBlack, plotCentre, 13, {}));
    addVelocityLabels(c.texts, vRows, 300, -100, 18, kBlack);
    // Hour 0 is the left frame line, two pixels wide.
    c.texts.push_back(text("0", 18, kBlack, QPointF(49.0, 420), Qt::AlignHCenter | Qt::AlignTop));
    addTimeLabels(c.texts, tCols, 10, 10, 18, kBlack, 420);
    c.texts.push_back(
        axisTitleUpwards(velocityTitle(), 12, kBlack, 60, 57, room({56, 54}, {80, 232})));
    //: Title of the time axis of the chart of J1655-40, under its hour labels. The German
    //: chart, like the published figure it follows, has it in English.
    c.texts.push_back(timeTitle(QCoreApplication::translate("Chart", "Time  (hours)"), 22, kBlack,
                                QPointF(plotCentre, 444), Qt::AlignHCenter | Qt::AlignTop,
                                room({50, 434}, {940, 470})));
    c.plot = QRect(QPoint(50, 54), QPoint(right, 413));
    c.pointStyle.shape = MarkerShape::Plus;
    c.pointStyle.colour = kBlack;
    return c;
}

// One describer per reference system, in the table's order.
constexpr std::array<ChartDescription (*)(), SystemCount> kDescribers{gaiaBH1, gaiaNS1,     gaiaBH2,
                                                                      gaiaBH3, sagittarius, j1655};

} // namespace

ChartDescription describeChart(int systemIndex) {
    if (systemIndex < 0 || systemIndex >= SystemCount)
        return {};
    return kDescribers[static_cast<std::size_t>(systemIndex)]();
}

QImage composeChart(int systemIndex, int scale) {
    const ChartDescription chart = describeChart(systemIndex);
    if (chart.size.isEmpty())
        return {};
    return paintChart(chart, scale);
}

std::array<QImage, SystemCount> composeAllCharts(int scale) {
    // One painter for all six: the charts share most of their glyphs.
    ChartPainter painter;
    std::array<QImage, SystemCount> charts;
    for (int i = 0; i < SystemCount; ++i)
        charts[static_cast<std::size_t>(i)] = painter.paint(describeChart(i), scale);
    return charts;
}

} // namespace systems
