// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/calibration.h"
#include "orbit/linecanvas.h"
#include "orbit/orbitmodel.h"
#include "orbit/timeaxis.h"

#include <cstdint>
#include <vector>

namespace orbit {

inline constexpr double StartAnomaly = -3.141592653589793; // far point of the orbit

// Everything one trace needs, in the units of the orbit model.
struct TraceInput {
    double PeriodSec = 0.0;
    double Eccentricity = 0.0;
    double OmegaRad = 0.0;
    double Amplitude = 0.0; // m/s
    double SqrtOneMinusE2Cubed = 0.0;
    std::int32_t TimeOffsetPx = 0;
    double TimeStep = 8640.0; // s
    ChartCalibration Calibration;
};

TraceInput MakeTraceInput(const OrbitElements& elements, const DerivedQuantities& derived,
                          const SystemConstants& system, const ChartCalibration& calibration);

// One sample of a trace: pass k lies at the time k * TimeStep after the curve's start.
// The pixel is where the sample was drawn (or would have been, left of the margin).
struct TraceSample {
    double TrueAnomaly; // rad
    std::int32_t X;
    std::int32_t Y;
};

// Where a trace moves its pen before the first sample.
struct TracePoint {
    std::int32_t X;
    std::int32_t Y;
};
TracePoint TraceStart(const TraceInput& input);

// The velocity (km/s) of the sample at true anomaly `phi`, exactly as the trace computed it
// for that sample's row.
double SampleVelocity(const TraceInput& input, double phi);

// Decisions the fast arithmetic's bounds could not vouch for, by cause: each was then taken
// another way (the model's own evaluation, or an interval rounded at both ends). Lemmas of
// orbit/TRACER-BOUNDS.md in brackets.
struct TraceFallbacks {
    std::int64_t Step = 0;     // the next anomaly, small and near steps (5)
    std::int64_t Row = 0;      // a row within its tolerance of a half (8)
    std::int64_t RoughRow = 0; // a racing row beyond the chart, but not by its margin (9)
    std::int64_t Column = 0;   // a column within its bound of a half (10)
    std::int64_t Racing = 0;   // the next anomaly of a racing pass (7)
    std::int64_t total() const { return Step + Row + RoughRow + Column + Racing; }
};

struct TraceResult {
    std::int64_t Passes = 0;
    double RadialVelocity = 0.0; // km/s, of the last sample
    double TrueAnomaly = 0.0;    // rad, after the last pass
    // Results (anomalies, rows, columns) the fast arithmetic could not vouch for and
    // evaluated as the extended arithmetic does; 0 for the extended arithmetic itself.
    std::int64_t ExtendedEvaluations = 0;
    TraceFallbacks Fallbacks; // all 0 for the extended arithmetic
};

// Receives a trace as drawing calls. LineCanvas offers the same three operations; this
// interface lets tests and tools record them.
class TraceSink {
public:
    virtual ~TraceSink() = default;
    virtual void moveTo(std::int32_t x, std::int32_t y) = 0;
    virtual void setPenSolid(bool solid) = 0;
    virtual void lineTo(std::int32_t x, std::int32_t y) = 0;
};

enum class TraceArithmetic {
    // What the program draws with: the same pixels as Extended, much faster.
    Fast,
    // The model as written: extended precision throughout, ExtendedCos for every cosine.
    ExtendedPrecision,
};

// Traces the velocity curve: a move-to, then one sample per time step, joined by lines,
// until a sample lies right of LastColumnPx. Throws std::overflow_error when a pixel
// coordinate leaves the 32-bit range (impossible with the slider ranges).
// When `samples` is given, it is cleared and receives one TraceSample per pass; its
// capacity is kept, so a buffer reused from redraw to redraw does not allocate again. With
// the slider ranges a trace has at most 216,273 passes, 3.5 MB of samples.
TraceResult TraceCurve(const TraceInput& input, LineCanvas& canvas,
                       TraceArithmetic arithmetic = TraceArithmetic::Fast,
                       std::vector<TraceSample>* samples = nullptr);
TraceResult TraceCurve(const TraceInput& input, TraceSink& sink,
                       TraceArithmetic arithmetic = TraceArithmetic::Fast,
                       std::vector<TraceSample>* samples = nullptr);

// The largest advance of the true anomaly in one pass (at the near point of the orbit).
// Below about half a radian the trace follows the orbit; far above it the samples jump
// around the orbit almost at random.
double MaxAnomalyStep(const TraceInput& input);

} // namespace orbit
