// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

// The model as written: every operation in extended precision, a double wherever the model
// stores one. The fast tracer draws exactly what this draws; its bounds (TRACER-BOUNDS.md)
// are proved against it.

#include "orbit/extendedmath.h"
#include "orbit/linecanvas.h"
#include "orbit/orbitmodel.h"
#include "orbit/timeaxis.h"
#include "orbit/tracer.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace orbit {

// The model's cosine and sine of an extended argument: the one place the reference and the
// fast tracer's tables take them from. Our own, not the C library's, so that the model and
// its pixels are the same on every system; Lemma 1 of TRACER-BOUNDS.md states the accuracy
// the tracer's bounds assume of them, orbit/EXTENDED-MATH.md proves it.
inline Extended ModelCos(Extended x) {
    return ExtendedCos(x);
}
inline Extended ModelSin(Extended x) {
    return ExtendedSin(x);
}

// The program's fixed factor for the row the pen moves to before the first sample:
// y = round(BaselineY + ((MoveToFactor * Amplitude) * PixelsPerKmS)). It is derived from
// nothing; it is a constant of the model as the program defines it (a velocity of
// 0.00027376 K above the baseline), and the move-to row is drawn with it bit for bit.
inline constexpr Extended MoveToFactor = 0.00027376L;

// The real value rounded to a 64-bit integer, ties to even. Beyond 2^40 no 32-bit origin
// can bring the coordinate back into the 32-bit range, so those values throw
// std::overflow_error at once.
std::int64_t RoundToPixel(Extended v);
// The value as a 32-bit coordinate, or std::overflow_error.
std::int32_t CheckedCoordinate(std::int64_t v);

// The model's arithmetic of one trace, pass by pass.
class ExtendedKernel {
public:
    explicit ExtendedKernel(const TraceInput& in);

    // km/s; the cosine of the sum stays extended until it is added.
    double velocity(double phi) const {
        return static_cast<double>((cosOmegaTimesE_ + ModelCos(Extended(phi) + omega_)) * kmPerS_);
    }
    // The row before its rounding, as the model computes it.
    Extended rowValue(double phi) const {
        return baseline_ - Extended(velocity(phi)) * pixelsPerKmS_;
    }
    std::int32_t row(double phi) const { return CheckedCoordinate(RoundToPixel(rowValue(phi))); }

    // Forward Euler step of Kepler's second law from phi.
    double anomalyStep(double phi) const {
        const Extended a = ModelCos(Extended(phi)) * eccentricity_ + 1;
        return static_cast<double>(((a * a) * anomalyRate_) / root3_);
    }
    double nextAnomaly(double phi) const {
        return static_cast<double>(Extended(phi) + anomalyStep(phi));
    }

    // The column of pass `pass`, from the chart's time axis; std::overflow_error when the
    // origin is no 32-bit coordinate or the column lies beyond 2^39 of it.
    std::int64_t column(std::int64_t pass) const;
    Extended cosOmegaTimesE() const { return cosOmegaTimesE_; }
    Extended kmPerS() const { return kmPerS_; }
    Extended anomalyRate() const { return anomalyRate_; }

private:
    TimeAxis axis_; // of origin 0 where the trace's origin is no 32-bit coordinate
    bool originFits_;
    Extended eccentricity_;
    Extended omega_;
    Extended cosOmegaTimesE_;
    Extended kmPerS_;
    Extended anomalyRate_;
    Extended root3_;
    Extended baseline_;
    Extended pixelsPerKmS_;
};

// The time axis of a trace; std::overflow_error when its origin is no 32-bit coordinate.
TimeAxis AxisOf(const TraceInput& in);

// `samples` cleared, with room for every sample of the trace as far as that can be told
// before it runs: the column advances by a fixed amount per pass.
void ReserveSamples(const TraceInput& in, std::vector<TraceSample>& samples);

// The model's loop, pass by pass in extended precision: the reference the fast arithmetic
// is held to.
TraceResult TraceAsWritten(const TraceInput& in, LineCanvas& sink,
                           std::vector<TraceSample>* samples);
TraceResult TraceAsWritten(const TraceInput& in, TraceSink& sink,
                           std::vector<TraceSample>* samples);

} // namespace orbit
