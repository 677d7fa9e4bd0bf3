// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// A drawing optimisation of the fast tracer: on a LineCanvas, the vertical segments of one
// column are painted as one span, and the spans together, row by row. It paints exactly
// what the same calls made on the LineCanvas itself would paint (tested in
// tests/orbit/columnruncanvas_test.cpp); any other sink gets every call.

#include "orbit/linecanvas.h"
#include "orbit/timeaxis.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

// The tracer's pass loop keeps its state in registers only when the drawing of a pass is
// inlined into it; GCC and Clang are told so.
#if defined(__GNUC__)
#define DB_INLINE_ALWAYS [[gnu::always_inline]] inline
#else
#define DB_INLINE_ALWAYS inline
#endif

namespace orbit {

// Draws on a LineCanvas what the same calls would draw, but collects the vertical segments
// of one column into one run: a racing orbit sends a hundred segments through the chart
// per column, and their union is one span of that column. The segments from y0 to y1 paint
// y0 up to y1 without y1; joined end to start they paint every row between the first and
// the last end, and the last end only where an earlier segment covers it, which the span
// follows. One colour, so the order of painting does not matter: the spans, clipped to the
// canvas, wait in one slot per column (of the first SpanColumns) and are painted together,
// row by row where they are dense, when the pen changes, a column's slot is taken again or
// the trace ends.
class ColumnRunCanvas {
public:
    explicit ColumnRunCanvas(LineCanvas& canvas)
        : canvas_(canvas), solid_(canvas.penSolid()), x_(canvas.penX()), y_(canvas.penY()),
          width_(std::max(canvas.buffer().width, 0)), height_(std::max(canvas.buffer().height, 0)) {
    }
    ~ColumnRunCanvas() { // also when a coordinate overflow ends the trace
        flush();
        paintSpans();
    }
    ColumnRunCanvas(const ColumnRunCanvas&) = delete;
    ColumnRunCanvas& operator=(const ColumnRunCanvas&) = delete;

    void moveTo(std::int32_t x, std::int32_t y) {
        flush();
        canvas_.moveTo(x, y);
        x_ = x;
        y_ = y;
    }
    void setPenSolid(bool solid) {
        if (solid != solid_) {
            flush();
            paintSpans();
            canvas_.setPenSolid(solid);
            solid_ = solid;
        }
    }
    void lineTo(std::int32_t x, std::int32_t y) {
        if (!solid_ || x == x_) {
            // A segment of no length and a clear pen paint nothing. The canvas learns where
            // the pen is when it next draws.
            if (solid_ && y != y_)
                extend(runLo_, runHi_, y_, y);
            x_ = x;
            y_ = y;
            moved_ = true;
            return;
        }
        flush();
        canvas_.lineTo(x, y);
        x_ = x;
        y_ = y;
    }

    // What vertical segments in the pen's column change, for a caller that draws many in a
    // row and holds it in registers meanwhile; handed back before any other call.
    struct Run {
        std::int64_t lo;
        std::int64_t hi;
        std::int32_t y;
        bool solid;
        bool moved;
    };
    Run run() const { return {runLo_, runHi_, y_, solid_, moved_}; }
    // Rows of the canvas: a run's rows outside 0 .. height - 1 paint nothing.
    std::int32_t height() const { return height_; }
    void setRun(const Run& run) {
        runLo_ = run.lo;
        runHi_ = run.hi;
        y_ = run.y;
        moved_ = run.moved;
    }
    // lineTo(x_, y) with y != run.y.
    static void lineDown(Run& run, std::int32_t y) {
        if (run.solid)
            extend(run.lo, run.hi, run.y, y);
        run.y = y;
        run.moved = true;
    }

private:
    // Rows from up to to without to, whichever the direction, with no branch on it: a racing
    // orbit goes up and down at random.
    static void extend(std::int64_t& lo, std::int64_t& hi, std::int32_t from, std::int32_t to) {
        lo = std::min(lo, std::min<std::int64_t>(from, std::int64_t{to} + 1));
        hi = std::max(hi, std::max<std::int64_t>(from, std::int64_t{to} - 1));
    }

    void flush() {
        if (runLo_ <= runHi_) {
            const std::int64_t from = std::max<std::int64_t>(runLo_, 0);
            const std::int64_t to = std::min<std::int64_t>(runHi_, height_ - 1);
            // A run wholly beyond an edge paints nothing (fillColumn would take the reversed
            // span for rows to .. from).
            if (x_ >= SpanColumns && x_ < width_ && from <= to) {
                canvas_.fillColumn(x_, from, to);
            } else if (x_ >= 0 && x_ < width_ && from <= to) {
                // Slots first_ .. last_ are in use, those of columns passed over empty.
                if (x_ < first_ || (x_ <= last_ && from_[slot(x_)] <= to_[slot(x_)]))
                    paintSpans();
                if (first_ > last_)
                    first_ = last_ = x_;
                for (; last_ < x_; ++last_) {
                    from_[slot(last_ + 1)] = 0;
                    to_[slot(last_ + 1)] = -1;
                }
                from_[slot(x_)] = static_cast<std::int32_t>(from);
                to_[slot(x_)] = static_cast<std::int32_t>(to);
            }
            runLo_ = NoRun;
            runHi_ = -NoRun;
        }
        if (moved_) {
            canvas_.moveTo(x_, y_);
            moved_ = false;
        }
    }

    void paintSpans() {
        if (first_ <= last_)
            canvas_.fillColumns(first_, &from_[slot(first_)], &to_[slot(first_)],
                                last_ - first_ + 1);
        first_ = 0;
        last_ = -1;
    }
    static std::size_t slot(std::int32_t x) { return static_cast<std::size_t>(x); }

    LineCanvas& canvas_;
    bool solid_;
    std::int32_t x_;
    std::int32_t y_;
    bool moved_ = false; // the canvas's pen is not yet at (x_, y_)
    // The waiting spans, rows from_ .. to_ per column (none: from > to) of the slots in use,
    // first_ .. last_; columns from SpanColumns on are painted at once.
    static constexpr std::int32_t SpanColumns = 2048;
    std::int32_t width_;
    std::int32_t height_;
    std::array<std::int32_t, SpanColumns> from_;
    std::array<std::int32_t, SpanColumns> to_;
    std::int32_t first_ = 0;
    std::int32_t last_ = -1;
    // The span of the run so far, empty (lo > hi) when there is none.
    static constexpr std::int64_t NoRun = std::numeric_limits<std::int64_t>::max();
    std::int64_t runLo_ = NoRun;
    std::int64_t runHi_ = -NoRun;
};

// What a pass draws when the sample before it lies in the same column at another row: the
// model's setPenSolid and lineTo, a vertical segment. Any sink gets both calls; the run
// canvas's run stays in registers (`take` after other drawing calls, `give` before them).
template <class Sink> class ColumnPen {
public:
    explicit ColumnPen(Sink& sink) : sink_(sink) {}
    DB_INLINE_ALWAYS void take(std::int32_t x) {
        x_ = x;
        solid_ = TimeAxis::penSolid(x);
    }
    DB_INLINE_ALWAYS void give() {}
    DB_INLINE_ALWAYS void down(std::int32_t y) {
        sink_.setPenSolid(solid_);
        sink_.lineTo(x_, y);
    }

private:
    Sink& sink_;
    std::int32_t x_ = 0;
    bool solid_ = false;
};

template <> class ColumnPen<ColumnRunCanvas> {
public:
    explicit ColumnPen(ColumnRunCanvas& canvas) : canvas_(canvas), run_(canvas.run()) {}
    DB_INLINE_ALWAYS void take(std::int32_t /*x*/) { run_ = canvas_.run(); }
    DB_INLINE_ALWAYS void give() { canvas_.setRun(run_); }
    DB_INLINE_ALWAYS void down(std::int32_t y) { ColumnRunCanvas::lineDown(run_, y); }
    // The pen to row y of the run's column, without painting.
    DB_INLINE_ALWAYS void moveWithin(std::int32_t y) {
        run_.y = y;
        run_.moved = true;
    }

private:
    ColumnRunCanvas& canvas_;
    ColumnRunCanvas::Run run_;
};

} // namespace orbit
