// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "systems/chartdescription.h"

#include <QImage>

#include <memory>

namespace systems {

class GlyphOutlineCache;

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

private:
    std::unique_ptr<GlyphOutlineCache> glyphs_;
};

// One chart with a painter of its own.
QImage paintChart(const ChartDescription& chart, int scale = 1);

} // namespace systems
