// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// How a pass of the fast tracer takes its row: exactly, or, racing on the run canvas
// without samples, roughly where the row lies far off the chart. Internal to the tracer
// (orbit/tracer.cpp). `Trace` draws the pass (emit, emitLookingUp) and falls back to the
// model (fallbackRow); `exactRow` gives a racing anomaly's exact row.

#include "orbit/anomalychain.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace orbit {

// The row of the NodeCosine series rounded, vouched for by Lemma 8, or the model's.
template <class Trace> class ExactRows {
public:
    DB_INLINE_ALWAYS ExactRows(Trace& trace, double tolerance)
        : trace_(trace), rows_(trace.setup().rows_), tolerance_(tolerance),
          samples_(trace.samples()) {}

    DB_INLINE_ALWAYS static bool vouched(double rowValue, double row, double tolerance) {
        return std::fabs(rowValue - row) < tolerance && std::fabs(rowValue) < 0x1p31 - 1;
    }

    // The row of the sample at phi, drawn; true after the last pass.
    template <class Progress, class Pen>
    DB_INLINE_ALWAYS bool pass(Progress& p, Pen& pen, double phi, RowAngle a) {
        const double rowValue = rows_(a.node, a.r);
        std::int32_t y;
        const double row = RoundHalfEven(rowValue);
        if (vouched(rowValue, row, tolerance_)) [[likely]] {
            y = static_cast<std::int32_t>(row); // within the 32-bit range by the test
        } else {
            pen.give(); // the model may throw
            y = trace_.fallbackRow(phi);
            pen.take(p.x);
        }
        return trace_.emit(p, pen, samples_, phi, y);
    }
    template <class Progress, class Pen> DB_INLINE_ALWAYS void leave(Progress&, Pen&) {}

private:
    Trace& trace_;
    const NodeCosine& rows_;
    const double tolerance_;
    std::vector<TraceSample>* const samples_;
};

// Racing on the run canvas without samples: the vertical segments within a column's run
// paint the same pixels when a row beyond the canvas, y < 0 or y >= height, is taken as -1
// or height: a segment then paints the same rows inside the canvas, and one with both ends
// beyond the same edge none either way (Lemma 11). Where the first-order row
// (NodeCosine::rough) lies farther beyond an edge than its margin (Lemma 9), the row is so
// taken. The pen's row, what the canvas is left with and the first pass of each run, whose
// segment may cross columns, stay exact: the run's last row is made exact before the next
// run's first pass, before the model may throw, and when the loop is left.
template <class Trace> class RoughRows {
public:
    DB_INLINE_ALWAYS RoughRows(Trace& trace, double tolerance)
        : trace_(trace), rows_(trace.setup().rows_), tolerance_(tolerance),
          height_(std::max(trace.canvasHeight(), 0)), centre_((height_ - 1) / 2.0),
          halfHeight_(height_ / 2.0), near_(height_ / 2.0 + trace.setup().roughMargin_),
          far_(0x1p31 - 2 - std::fabs(centre_) - trace.setup().roughMargin_) {}

    template <class Progress, class Pen>
    DB_INLINE_ALWAYS bool pass(Progress& p, Pen& pen, double phi, RowAngle a) {
        const bool lookUp = p.passes == p.nextColumnPass;
        const double rough = rows_.rough(a.node, a.r);
        const double off = std::fabs(rough - centre_);
        std::int32_t y = rough > centre_ ? height_ : -1;
        bool exact = true;
        if (off > near_) [[likely]]
            exact = !(off < far_) || lookUp;
        if (exact) [[unlikely]] {
            // Beyond the edge, but not by the margin: the rough row is not vouched for.
            if (off > halfHeight_ && off <= near_)
                ++trace_.fallback().counts.RoughRow;
            const double rowValue = rows_(a.node, a.r);
            const double row = RoundHalfEven(rowValue);
            if (ExactRows<Trace>::vouched(rowValue, row, tolerance_)) {
                y = static_cast<std::int32_t>(row);
            } else {
                exactPrevious(p, pen);
                pen.give(); // the model may throw
                y = trace_.fallbackRow(phi);
                pen.take(p.x);
            }
        }
        bool last = false;
        if (lookUp) [[unlikely]] {
            exactPrevious(p, pen);
            last = trace_.emitLookingUp(p, pen, phi, y);
        } else {
            ++p.passes;
            // A row taken beyond the edge may repeat the one before, at random: then the
            // segment of no length would only add that row beyond the edge to the run, so
            // it is drawn without asking, and without a branch to guess.
            if (!exact || y != p.prevY) {
                pen.down(y);
                p.prevY = y;
            }
        }
        previousExact_ = exact;
        previousPhi_ = phi;
        return last;
    }
    template <class Progress, class Pen> DB_INLINE_ALWAYS void leave(Progress& p, Pen& pen) {
        exactPrevious(p, pen);
    }

private:
    // The previous pass's row made exact, with the pen there.
    template <class Progress, class Pen>
    DB_INLINE_ALWAYS void exactPrevious(Progress& p, Pen& pen) {
        if (!previousExact_) {
            const std::int32_t y = trace_.exactRow(previousPhi_);
            p.prevY = y;
            pen.moveWithin(y);
            previousExact_ = true;
        }
    }

    Trace& trace_;
    const NodeCosine& rows_;
    const double tolerance_;
    const std::int32_t height_;
    const double centre_;
    const double halfHeight_;
    const double near_; // beyond this from the centre, a row may be taken roughly
    const double far_;  // and up to this, where a row still fits 32 bits
    bool previousExact_ = true;
    double previousPhi_ = 0.0;
};

} // namespace orbit
