// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>

namespace orbit {

// A view of 32-bit pixels owned by someone else (the trace bitmap).
struct PixelBuffer {
    std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stridePixels = 0; // pixels from one row to the next
};

// Move-to/line-to drawing with a one-pixel pen, as the tracer needs it: a line paints
// its start pixel but not its end pixel, and every segment is clipped to the buffer
// analytically, so a segment reaching far off the buffer costs no more than the part
// of it that is visible.
class LineCanvas {
public:
    LineCanvas() = default;
    explicit LineCanvas(PixelBuffer buffer) : buffer_(buffer) {}

    void setBuffer(PixelBuffer buffer) { buffer_ = buffer; }
    const PixelBuffer& buffer() const { return buffer_; }

    void setPenColor(std::uint32_t color) { color_ = color; }
    std::uint32_t penColor() const { return color_; }
    // A clear pen moves the current position without painting.
    void setPenSolid(bool solid) { solid_ = solid; }
    bool penSolid() const { return solid_; }

    void moveTo(std::int32_t x, std::int32_t y) {
        x_ = x;
        y_ = y;
    }
    void lineTo(std::int32_t x, std::int32_t y) {
        const std::int32_t x0 = x_;
        const std::int32_t y0 = y_;
        x_ = x;
        y_ = y;
        // Tested here, inline, because most segments of a fast orbit run far above or
        // below the buffer: clear pen, no length, both ends beyond the same edge.
        if (!solid_ || (x == x0 && y == y0) || (x0 < 0 && x < 0) || (y0 < 0 && y < 0) ||
            (x0 >= buffer_.width && x >= buffer_.width) ||
            (y0 >= buffer_.height && y >= buffer_.height))
            return;
        paintSegment(x0, y0, x, y);
    }

    // Paints the pixels of column x from row y0 to row y1, both included, clipped to the
    // buffer; the pen's position stays. What a run of vertical segments in one column
    // paints, in one go.
    void fillColumn(std::int32_t x, std::int64_t y0, std::int64_t y1) const;

    // What fillColumn(x0 + i, from[i], to[i]) paints for i = 0 .. count - 1, for rows
    // already within the buffer (from[i] > to[i]: none), written row by row: the buffer is
    // then written in the order it lies in memory instead of one cache line per pixel.
    void fillColumns(std::int32_t x0, const std::int32_t* from, const std::int32_t* to,
                     std::int32_t count) const;

    std::int32_t penX() const { return x_; }
    std::int32_t penY() const { return y_; }

private:
    void paintSegment(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const;

    PixelBuffer buffer_;
    std::uint32_t color_ = 0xff000000u;
    bool solid_ = true;
    std::int32_t x_ = 0;
    std::int32_t y_ = 0;
};

} // namespace orbit
