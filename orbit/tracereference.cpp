// SPDX-License-Identifier: GPL-2.0-or-later
#include "orbit/tracereference.h"

#include "orbit/tracemath.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace orbit {

namespace {

[[noreturn]] void coordinateOverflow() {
    throw std::overflow_error("pixel coordinate outside the 32-bit range");
}

// The origin column is summed in 64 bits, so an offset near the 32-bit limit gives false instead
// of wrapping around.
bool originFits(const TraceInput& in) {
    const std::int64_t origin = std::int64_t{in.TimeOffsetPx} + LeftMarginPx;
    return origin >= std::numeric_limits<std::int32_t>::min() &&
           origin <= std::numeric_limits<std::int32_t>::max();
}

// One loop serves both sink types. Each pass uses the current anomaly for its row and the pass
// count for its column. Drawing continues until a sample lies right of LastColumnPx, and that
// sample is still drawn and recorded.
template <class Sink>
TraceResult traceAsWritten(const TraceInput& in, Sink& sink, std::vector<TraceSample>* samples) {
    const ExtendedKernel kernel(in);
    if (samples)
        ReserveSamples(in, *samples);

    const TracePoint start = TraceStart(in);
    sink.moveTo(start.X, start.Y);

    TraceResult result;
    double phi = StartAnomaly;
    double lastPhi = phi;
    bool first = true;
    std::int32_t prevX = 0;
    std::int32_t prevY = 0;
    for (;;) {
        const std::int32_t y = kernel.row(phi);
        const double next = kernel.nextAnomaly(phi);
        const std::int32_t x = CheckedCoordinate(kernel.column(result.Passes));
        ++result.Passes;
        if (samples)
            samples->push_back({phi, x, y});
        // The first pass always draws, because prevX and prevY are not yet a drawn point. Later a
        // pass on the same pixel as the one before draws nothing.
        if (first || x != prevX || y != prevY) {
            sink.setPenSolid(TimeAxis::penSolid(x));
            sink.lineTo(x, y);
        }
        first = false;
        prevX = x;
        prevY = y;
        lastPhi = phi;
        phi = next;
        // The test comes after drawing, so the line reaches the first sample past the chart's last
        // column.
        if (x > LastColumnPx)
            break;
    }
    // This is the velocity of the last drawn sample, lastPhi. The returned anomaly, phi, is
    // already one step beyond it.
    result.RadialVelocity = kernel.velocity(lastPhi);
    result.TrueAnomaly = phi;
    return result;
}

} // namespace

// Rounds ties to even, so 2.5 gives 2 and 3.5 gives 4. NaN fails both comparisons and throws like
// an out-of-range value. Below 2^40 the rounded value is an integer held exactly by a double, so
// the conversion loses nothing.
std::int64_t RoundToPixel(Extended v) {
    constexpr Extended Bound = 0x1p40L;
    if (!(v > -Bound && v < Bound))
        coordinateOverflow();
    return static_cast<std::int64_t>(static_cast<double>(RoundHalfEven(v)));
}

std::int32_t CheckedCoordinate(std::int64_t v) {
    if (v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::int32_t>::max())
        coordinateOverflow();
    return static_cast<std::int32_t>(v);
}

// When the origin does not fit, the axis gets origin 0, so building the kernel does not throw.
// column() then reports the overflow on its first call.
ExtendedKernel::ExtendedKernel(const TraceInput& in)
    : axis_(originFits(in) ? AxisOf(in) : TimeAxis{0, in.Calibration.PixelsPerDay, in.TimeStep}),
      originFits_(originFits(in)), eccentricity_(in.Eccentricity), omega_(in.OmegaRad),
      cosOmegaTimesE_(ModelCos(Extended(in.OmegaRad)) * eccentricity_),
      kmPerS_(model::KmPerM * Extended(in.Amplitude)),
      anomalyRate_((model::TwoPi / Extended(in.PeriodSec)) * Extended(in.TimeStep)),
      root3_(in.SqrtOneMinusE2Cubed), baseline_(in.Calibration.BaselineY),
      pixelsPerKmS_(in.Calibration.PixelsPerKmS) {}

std::int64_t ExtendedKernel::column(std::int64_t pass) const {
    // The time axis rounds in extended precision; its value is checked here first, in
    // double, with room for that rounding, so that no out-of-range value is converted.
    const double columns =
        axis_.PixelsPerDay * (static_cast<double>(pass) * axis_.TimeStep) / TimeAxis::SecondsPerDay;
    // The negated comparison also rejects NaN. For example, 10 pixels per day and a tenth of a day
    // per step give one column per pass, so pass 100 checks 100.
    if (!originFits_ || !(std::fabs(columns) < 0x1p39))
        coordinateOverflow();
    return axis_.column(pass);
}

// For example, with origin 40 and LastColumnPx 639 the span is 600; at one column per pass this
// reserves 602, which leaves room for rounding and the pass beyond the chart. An empty span or a
// non-positive rate reserves one sample.
void ReserveSamples(const TraceInput& in, std::vector<TraceSample>& samples) {
    samples.clear();
    const TimeAxis axis = AxisOf(in);
    const double columnsPerPass = axis.PixelsPerDay * axis.TimeStep / TimeAxis::SecondsPerDay;
    const double span = static_cast<double>(LastColumnPx + 1) - axis.OriginColumn;
    double expected = 1.0;
    if (span > 0 && columnsPerPass > 0)
        expected = span / columnsPerPass + 2;
    // Beyond this an absurd calibration, not a slider setting, is at work; let it grow.
    constexpr double Cap = 1 << 20;
    samples.reserve(static_cast<std::size_t>(std::min(expected, Cap)));
}

TraceResult TraceAsWritten(const TraceInput& in, LineCanvas& sink,
                           std::vector<TraceSample>* samples) {
    return traceAsWritten(in, sink, samples);
}
TraceResult TraceAsWritten(const TraceInput& in, TraceSink& sink,
                           std::vector<TraceSample>* samples) {
    return traceAsWritten(in, sink, samples);
}

// The checked value itself is discarded; only the throw matters.
TimeAxis AxisOf(const TraceInput& in) {
    // The origin must be a coordinate itself before the axis holds it.
    CheckedCoordinate(std::int64_t{in.TimeOffsetPx} + LeftMarginPx);
    return TimeAxis::of(in.Calibration, in.TimeStep, in.TimeOffsetPx);
}

// The pen starts at the origin column. Its row is rounded and checked like every sample's row, in
// the same extended order.
TracePoint TraceStart(const TraceInput& in) {
    return {AxisOf(in).OriginColumn,
            CheckedCoordinate(RoundToPixel(Extended(in.Calibration.BaselineY) +
                                           ((MoveToFactor * Extended(in.Amplitude)) *
                                            Extended(in.Calibration.PixelsPerKmS))))};
}

} // namespace orbit
