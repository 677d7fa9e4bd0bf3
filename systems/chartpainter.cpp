// SPDX-License-Identifier: GPL-2.0-or-later
#include "systems/chartpainter.h"

#include "assets/fonts.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace systems {

// Glyph outlines already loaded. Qt loads an outline at the font's design size with the
// TrueType instructions running, which costs more than filling it; the charts repeat the
// same digits and letters. Every outline is loaded at one reference size and scaled, so
// one load serves all sizes and a glyph comes out the same whichever chart asked first.
class GlyphOutlineCache {
public:
    QPainterPath outline(const QRawFont& font, bool bold, bool italic, quint32 glyph) {
        const Key key{bold, italic, glyph};
        auto it = outlines_.find(key);
        if (it == outlines_.end()) {
            QRawFont reference = font;
            reference.setPixelSize(ReferencePixelSize);
            it = outlines_.emplace(key, reference.pathForGlyph(glyph)).first;
        }
        const qreal scale = font.pixelSize() / ReferencePixelSize;
        return QTransform::fromScale(scale, scale).map(it->second);
    }

private:
    static constexpr qreal ReferencePixelSize = 100;
    using Key = std::tuple<bool, bool, quint32>;
    std::map<Key, QPainterPath> outlines_;
};

namespace {

QRect tickRect(const TickMarks& t, int position) {
    const int half = t.thickness / 2;
    const int first = t.direction > 0 ? t.base + 1 : t.base - t.length;
    if (t.axis == Qt::Vertical)
        return {first, position - half, t.length, t.thickness};
    return {position - half, first, t.thickness, t.length};
}

// The glyph outlines of all runs on one baseline at y = 0, starting at x = 0, and the box
// of their ink.
struct Outlines {
    std::vector<QPainterPath> glyphs;
    QRectF ink;
};

Outlines textOutlines(const ChartText& text, int pixelSize, GlyphOutlineCache& cache) {
    Outlines out;
    qreal x = 0;
    for (const TextRun& run : text.runs) {
        const QFont font = assets::uiFont(pixelSize, text.bold, run.italic);
        QTextLayout layout(run.text, font);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        for (const QGlyphRun& glyphRun : line.glyphRuns()) {
            const QRawFont rawFont = glyphRun.rawFont();
            const QList<quint32> indexes = glyphRun.glyphIndexes();
            const QList<QPointF> positions = glyphRun.positions();
            for (qsizetype i = 0; i < indexes.size(); ++i) {
                QPainterPath glyph = cache.outline(rawFont, text.bold, run.italic, indexes[i]);
                if (glyph.isEmpty())
                    continue;
                glyph.translate(x + positions[i].x(), positions[i].y() - line.ascent());
                out.ink |= glyph.boundingRect();
                out.glyphs.push_back(std::move(glyph));
            }
        }
        x += QFontMetricsF(font).horizontalAdvance(run.text);
    }
    return out;
}

// Moves the ink box of the text so that its aligned edge or centre lies at the origin.
QPointF alignmentOffset(const QRectF& ink, Qt::Alignment a) {
    qreal x = -ink.left();
    if (a & Qt::AlignRight)
        x = -ink.right();
    else if (a & Qt::AlignHCenter)
        x = -ink.center().x();
    qreal y = -ink.top();
    if (a & Qt::AlignBottom)
        y = -ink.bottom();
    else if (a & Qt::AlignVCenter)
        y = -ink.center().y();
    return {x, y};
}

// A text's outlines and where they go on the chart.
struct TextPlacement {
    Outlines outlines;
    QTransform transform;
    PlacedChartText placed;
};

TextPlacement placeText(const ChartText& text, GlyphOutlineCache& cache) {
    // The aligned edge stays on the anchor while the size goes down, so a smaller caption
    // keeps its place.
    for (int size = text.pixelSize;; --size) {
        TextPlacement p;
        p.outlines = textOutlines(text, size, cache);
        const QPointF offset = alignmentOffset(p.outlines.ink, text.alignment);
        p.transform.translate(text.anchor.x(), text.anchor.y());
        if (text.upwards)
            p.transform.rotate(-90);
        p.transform.translate(offset.x(), offset.y());
        p.placed = {p.transform.mapRect(p.outlines.ink), size};
        if (text.room.isNull() || text.room.contains(p.placed.ink) ||
            size <= SmallestChartTextPixelSize)
            return p;
    }
}

void drawText(QPainter& p, const TextPlacement& text, const QColor& colour) {
    // Filling the outlines that were measured keeps the ink exactly where it was placed,
    // upright or turned, and free of the platform's text smoothing settings. One path per
    // glyph: the rasterizer's cost grows with the area a path spans, and a whole title
    // in one path is ten times slower.
    p.save();
    p.setTransform(text.transform);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    for (const QPainterPath& glyph : text.outlines.glyphs)
        p.drawPath(glyph);
    p.restore();
}

// A picture whose pixels the kernel may back with 2-MiB pages. Every pixel of a chart is
// written at once, and on a virtual machine each 4-KiB page fault costs tens of
// microseconds: the six charts' 2,600 small pages took longer than drawing them.
QImage newPicture(QSize size) {
    if (size.isEmpty())
        return {};
#ifdef __linux__
    constexpr std::size_t HugePage = std::size_t{2} << 20;
    const qsizetype bytesPerLine = qsizetype{size.width()} * 4;
    const auto bytes =
        static_cast<std::size_t>(bytesPerLine) * static_cast<std::size_t>(size.height());
    const std::size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
    if (void* memory = std::aligned_alloc(HugePage, rounded)) {
        madvise(memory, rounded, MADV_HUGEPAGE); // only a hint; small pages work too
        return QImage(
            static_cast<uchar*>(memory), size.width(), size.height(), bytesPerLine,
            QImage::Format_RGB32, [](void* m) { std::free(m); }, memory);
    }
#endif
    return QImage(size, QImage::Format_RGB32);
}

void drawPoints(QPainter& p, const ChartDescription& chart) {
    const PointStyle& style = chart.pointStyle;
    const double radius = style.size / 2.0;
    QPainterPath discs;
    discs.setFillRule(Qt::WindingFill);
    for (const DataPoint& point : chart.points) {
        const Pixel px = chart.pointPixel(point);
        if (!chart.plot.contains(px.column, px.row))
            continue;
        // A published uncertainty that reaches beyond the marker is shown; one hidden
        // under the marker would only add noise. Simulated dots have no uncertainty of
        // their own to show.
        if (point.measured && point.errKmS * chart.scale.pixelsPerKmS > radius) {
            // The ends are cut to the plot before they become whole rows: an uncertainty far
            // beyond the chart's range would not even fit an int. The plot's edges are whole
            // rows, so cutting first rounds to the same pixels as rounding first.
            const double top = std::max(chart.scale.row(point.rvKmS + point.errKmS),
                                        static_cast<double>(chart.plot.top()));
            const double bottom = std::min(chart.scale.row(point.rvKmS - point.errKmS),
                                           static_cast<double>(chart.plot.bottom()));
            const int topRow = static_cast<int>(std::nearbyint(top));
            const int bottomRow = static_cast<int>(std::nearbyint(bottom));
            p.fillRect(QRect(px.column, topRow, 1, bottomRow - topRow + 1), style.colour);
        }
        if (style.shape == MarkerShape::Disc) {
            discs.addEllipse(QPointF(px.column + 0.5, px.row + 0.5), radius, radius);
        } else {
            const int half = style.size / 2;
            p.fillRect(QRect(px.column - half, px.row - 1, style.size, 2), style.colour);
            p.fillRect(QRect(px.column - 1, px.row - half, 2, style.size), style.colour);
        }
    }
    // One path for all discs: where discs overlap, each pixel is blended once, so every
    // disc centre keeps the exact marker colour.
    if (!discs.isEmpty()) {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(style.colour);
        p.drawPath(discs);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
}

} // namespace

ChartPainter::ChartPainter() : glyphs_(std::make_unique<GlyphOutlineCache>()) {}

ChartPainter::~ChartPainter() = default;

QImage ChartPainter::paint(const ChartDescription& chart, int scale) {
    QImage image = newPicture(chart.size * scale);
    image.setDevicePixelRatio(scale);
    image.fill(chart.background);
    QPainter p(&image);
    for (const auto* bars : {&chart.areas, &chart.grid, &chart.lines})
        for (const PixelBar& bar : *bars)
            p.fillRect(bar.rect, bar.colour);
    for (const TickMarks& ticks : chart.ticks)
        for (const int position : ticks.positions)
            p.fillRect(tickRect(ticks, position), ticks.colour);

    p.setRenderHint(QPainter::Antialiasing, true);
    for (const ChartText& text : chart.texts)
        drawText(p, placeText(text, *glyphs_), text.colour);
    p.setRenderHint(QPainter::Antialiasing, false);

    drawPoints(p, chart);
    return image;
}

std::vector<PlacedChartText> ChartPainter::placeTexts(const ChartDescription& chart) {
    std::vector<PlacedChartText> placed;
    for (const ChartText& text : chart.texts)
        placed.push_back(placeText(text, *glyphs_).placed);
    return placed;
}

QImage paintChart(const ChartDescription& chart, int scale) {
    return ChartPainter().paint(chart, scale);
}

std::vector<PlacedChartText> placeChartTexts(const ChartDescription& chart) {
    return ChartPainter().placeTexts(chart);
}

} // namespace systems
