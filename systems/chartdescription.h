// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "systems/chartscale.h"
#include "systems/rvdata.h"

#include <QColor>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <span>
#include <vector>

namespace systems {

// An axis-aligned stroke of whole pixels: axis lines, frame lines, grid lines. Charts of
// this kind have hard one- and two-pixel lines, so these are filled, not antialiased.
struct PixelBar {
    QRect rect;
    QColor colour;
};

// A row of tick marks growing out of one side of an axis line.
struct TickMarks {
    Qt::Orientation axis = Qt::Vertical; // Vertical: velocity ticks at rows; Horizontal: time
                                         // ticks at columns
    int base = 0;      // column (velocity ticks) or row (time ticks) the marks start next to
    int direction = 1; // +1 towards higher columns/rows, -1 towards lower ones
    int length = 5;
    int thickness = 1; // centred on the tick position; odd
    QColor colour;
    std::vector<int> positions;
};

// One piece of a text with its own slant: titles set the system's name in italics.
struct TextRun {
    QString text;
    bool italic = false;
};

// Text placed by its ink, not by its baseline: the layout gives the rows and columns
// where letters are seen. For upward text, "horizontal" means along the reading
// direction (bottom to top) and Qt::AlignTop is the side of the letters' tops, which
// faces left.
struct ChartText {
    std::vector<TextRun> runs;
    int pixelSize = 13;
    bool bold = false;
    QColor colour = Qt::black;
    QPointF anchor; // pixel-edge coordinates: (44, 0) is the left edge of column 44
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool upwards = false; // turned a quarter turn counter-clockwise
    // Where the ink may go, in the same coordinates: clear of the axes, the ticks and the
    // other texts. A caption that does not fit its room (a translation longer than the
    // German) is set smaller until it does. Null: no limit, for numbers.
    QRectF room;
};

enum class MarkerShape {
    Disc, // filled, antialiased, centred on the point's pixel
    Plus  // two-pixel strokes crossing at the top-left corner of the point's pixel
};

struct PointStyle {
    MarkerShape shape = MarkerShape::Disc;
    QColor colour;
    int size = 7; // pixels across
};

// Everything that makes one reference chart. The painter knows nothing about any
// particular system; six of these hold the differences.
struct ChartDescription {
    QSize size;
    QColor background;
    std::vector<PixelBar> areas; // filled before everything else (plot background)
    std::vector<PixelBar> grid;
    std::vector<PixelBar> lines; // axes, frame and zero line, over the grid
    std::vector<TickMarks> ticks;
    std::vector<ChartText> texts;

    // Where the dots go: the system's calibration, the unit of the table's time column,
    // and the area outside which a dot is left out.
    ChartScale scale;
    TimeUnit timeUnit = TimeUnit::Days;
    QRect plot;
    std::span<const DataPoint> points;
    PointStyle pointStyle;

    Pixel pointPixel(const DataPoint& p) const {
        return scale.pixel(chartDays(timeUnit, p.t), p.rvKmS);
    }
};

} // namespace systems
