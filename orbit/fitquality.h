// SPDX-License-Identifier: GPL-2.0-or-later
#pragma once

#include "orbit/tracer.h"

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace orbit {

// One dot of a chart, as the fit quality sees it.
struct FitPoint {
    double Days = 0.0;       // chart time: days since the chart's time zero
    double RvKmS = 0.0;      // measured (or simulated) radial velocity
    double ErrKmS = 0.0;     // 1-sigma uncertainty
    std::int32_t Column = 0; // the pixel of the dot's centre on the chart
    std::int32_t Row = 0;
};

// How one dot relates to the drawn curve.
struct PointFit {
    bool Inside = false;      // the curve covers the dot's time
    double ResidualKmS = 0.0; // measured minus curve, when inside
    double DistancePx = std::numeric_limits<double>::infinity(); // to the drawn polyline
    bool Touched = false;                                        // the curve passes through the dot
};

// The figures of the "Auswertung" panel.
struct FitQuality {
    int Points = 0;                 // dots of the chart
    int Inside = 0;                 // of which the curve covers the time
    int Touched = 0;                // of which the drawn curve passes through the dot
    double RmsKmS = 0.0;            // over the covered dots
    double ChiSquarePerPoint = 0.0; // sum of (residual / sigma)^2 over the covered dots, / Inside
};

// Compares a traced curve with the chart's dots. The curve is what the tracer drew: its
// samples, one per pass, pass k at k * TimeStep after the curve's start, and the polyline
// through the samples' pixels from the move-to point, wherever the pen was solid.
//
// - Residual: the dot's velocity minus the curve's at the dot's time, the velocities of
//   the two samples around that time interpolated linearly. A dot before the curve's
//   start (or after its last sample) is not covered and counts in no figure but Points.
// - Touched: the dot's pixel centre lies within `dotRadiusPx` of the drawn polyline.
//
// `perPoint`, when given, receives one entry per dot, in the dots' order. The work is a
// few velocity evaluations per dot and a look at the polyline's segments within reach of
// each dot, found by bisection: no pass over the orbit.
FitQuality EvaluateFit(const TraceInput& input, std::span<const TraceSample> samples,
                       std::span<const FitPoint> points, double dotRadiusPx,
                       std::vector<PointFit>* perPoint = nullptr);

// A symmetric velocity axis for the residuals: from -HalfRange to +HalfRange km/s, with
// ticks every TickStep (1, 2 or 5 times a power of ten), so that HalfRange = 2 TickStep.
struct ResidualScale {
    double HalfRangeKmS = 2.0;
    double TickStepKmS = 1.0;
};

// Wide enough that the typical residuals of the covered dots (all but the largest tenth)
// are readable; the few beyond it (S2's dots at periastron) are shown at the edge rather
// than squashing the rest.
ResidualScale ChooseResidualScale(std::span<const PointFit> fits);

} // namespace orbit
