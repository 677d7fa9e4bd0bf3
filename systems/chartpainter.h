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

    // A QImage::Format_RGB32 picture of the description's size.
    QImage paint(const ChartDescription& chart);

private:
    std::unique_ptr<GlyphOutlineCache> glyphs_;
};

// One chart with a painter of its own.
QImage paintChart(const ChartDescription& chart);

} // namespace systems
