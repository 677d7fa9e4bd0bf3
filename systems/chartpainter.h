// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "systems/chartdescription.h"

#include <QImage>

#include <QRectF>

#include <memory>
#include <vector>

namespace systems {

class GlyphOutlineCache;

// Where one of a chart's texts goes: the box of its ink in the chart's pixel-edge coordinates
// and the pixel size it is set at, its own unless its room made it smaller.
struct PlacedChartText {
    QRectF ink;
    int pixelSize = 0;
};

// No caption is set smaller than this to fit its room; one that still does not fit overflows
// it, and the chart tests say so.
inline constexpr int SmallestChartTextPixelSize = 8;

// Draws chart descriptions into opaque pictures. One painter used for several charts
// loads each glyph outline once. Needs a QGuiApplication and the program's registered
// fonts.
class ChartPainter {
public:
    ChartPainter();
    ~ChartPainter();
    ChartPainter(const ChartPainter&) = delete;
    ChartPainter& operator=(const ChartPainter&) = delete;

    // A QImage::Format_RGB32 picture of the description's size, or at `scale` device
    // pixels per pixel of it (with that device pixel ratio), for screens that show more
    // than one device pixel per pixel: lines, ticks and dots fall on whole blocks of device
    // pixels, the text is set at the finer resolution.
    QImage paint(const ChartDescription& chart, int scale = 1);

    // Where paint() puts the description's texts, in their order.
    std::vector<PlacedChartText> placeTexts(const ChartDescription& chart);

private:
    std::unique_ptr<GlyphOutlineCache> glyphs_;
};

// One chart with a painter of its own.
QImage paintChart(const ChartDescription& chart, int scale = 1);
std::vector<PlacedChartText> placeChartTexts(const ChartDescription& chart);

} // namespace systems
